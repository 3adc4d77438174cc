// The page's entry points into the WebAssembly module: plain functions of
// strings, so the page passes and receives texts only.

#include <emscripten/bind.h>

#include "calc/decimal_separator.h"
#include "web/design_session.h"
#include "web/page_session.h"
#include "web/study_session.h"

namespace {

// Built at the first call and kept from then on, so that Calculate, Checks, Sheet and
// ChangedSinceRuns all work on the same object.
srcbeam::web::PageSession& Session()
{
    static srcbeam::web::PageSession session;
    return session;
}

std::string Calculate(const std::string& window, const std::string& textsJson)
{
    return Session().Calculate(window, textsJson);
}

std::string Checks(const std::string& checkTextsJson)
{
    return Session().Checks(checkTextsJson);
}

std::string Sheet(const std::string& titleJson, const std::string& checkTextsJson)
{
    return Session().Sheet(titleJson, checkTextsJson);
}

std::string ChangedSinceRuns(const std::string& textsJson)
{
    return Session().ChangedSinceRuns(textsJson);
}

// The study's own session, shared by the three study calls below and separate from the page's and
// the design's.
srcbeam::web::StudySession& Study()
{
    static srcbeam::web::StudySession study;
    return study;
}

std::string StartStudy(const std::string& requestJson)
{
    return Study().Start(requestJson);
}

std::size_t ContinueStudy(std::size_t count)
{
    return Study().RunNext(count);
}

// The page says whether it stopped the run; the wrapper keeps no such state itself.
std::string StudyResults(bool canceled)
{
    return Study().Results(canceled);
}

// StartDesign replaces whatever search this object holds. The page then calls ContinueDesign until
// the number returned reaches the total that StartDesign gave, and only then does DesignResults
// have a table to give.
srcbeam::web::DesignSession& Design()
{
    static srcbeam::web::DesignSession design;
    return design;
}

std::string StartDesign(const std::string& requestJson)
{
    return Design().Start(requestJson);
}

// Within the 32 bits of the module's size_t: a space has at most
// study::MaxCandidates.
std::size_t ContinueDesign(std::size_t count)
{
    // A size_t reaches JavaScript as an ordinary number, while a 64-bit integer would need a
    // BigInt.
    return static_cast<std::size_t>(Design().RunNext(count));
}

std::string CancelDesign()
{
    return Design().Cancel();
}

// Gives an error object instead of a table before the first StartDesign, while candidates remain,
// and after CancelDesign.
std::string DesignResults()
{
    return Design().Results();
}

bool SetSeparator(const std::string& character)
{
    return srcbeam::SetDecimalSeparator(character);
}

}  // namespace

// The quoted names are what the page calls, so changing one breaks its callers, while the C++
// functions can be renamed freely. The wrappers above exist to reach a member function of a kept
// session; the functions bound straight from srcbeam::web do not touch the sessions held here.
EMSCRIPTEN_BINDINGS(srcbeam)
{
    emscripten::function("tables", &srcbeam::web::TablesJson);
    emscripten::function("setDecimalSeparator", &SetSeparator);
    emscripten::function("calculate", &Calculate);
    emscripten::function("completeConcreteGrade", &srcbeam::web::CompleteConcreteGrade);
    emscripten::function("sectionInputs", &srcbeam::web::SectionInputsJson);
    emscripten::function("checks", &Checks);
    emscripten::function("sheet", &Sheet);
    emscripten::function("changedSinceRuns", &ChangedSinceRuns);
    emscripten::function("runBeam", &srcbeam::web::RunBeamJson);
    emscripten::function("readBeamFile", &srcbeam::web::ReadBeamFileJson);
    emscripten::function("writeBeamFile", &srcbeam::web::WriteBeamFileJson);
    emscripten::function("convertSeparator", &srcbeam::web::ConvertSeparatorJson);
    emscripten::function("studyChoices", &srcbeam::web::StudyChoicesJson);
    emscripten::function("runStudy", &srcbeam::web::RunStudyJson);
    emscripten::function("startStudy", &StartStudy);
    emscripten::function("continueStudy", &ContinueStudy);
    emscripten::function("studyResults", &StudyResults);
    emscripten::function("designChoices", &srcbeam::web::DesignChoicesJson);
    emscripten::function("startDesign", &StartDesign);
    emscripten::function("continueDesign", &ContinueDesign);
    emscripten::function("cancelDesign", &CancelDesign);
    emscripten::function("designResults", &DesignResults);
}
