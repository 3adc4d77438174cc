/*
 * Builds one constant table pairing each member of the beam state with its name, and hands out a
 * read-only view of it. A caller applies a row's member pointer to whichever state it holds, so
 * the table depends on no instance.
 */
#include "calc/beam_state.h"

#include <array>

namespace srcbeam {
namespace {

// One token makes both the text and the member pointer, so a name cannot disagree with its member.
#define SRCBEAM_FIELD(name)      \
    BeamStateField               \
    {                            \
#name, &TBeamState::name \
    }

// Rows follow the declaration order of TBeamState, which the header promises to callers.
const std::array Fields{
    SRCBEAM_FIELD(Depth),
    SRCBEAM_FIELD(Width),
    SRCBEAM_FIELD(TopBarArea),
    SRCBEAM_FIELD(BottomBarArea),
    SRCBEAM_FIELD(SteelDepth),
    SRCBEAM_FIELD(FlangeWidth),
    SRCBEAM_FIELD(FlangeThickness),
    SRCBEAM_FIELD(WebThickness),
    SRCBEAM_FIELD(CompressionFlangeCover),
    SRCBEAM_FIELD(TensionFlangeCover),
    SRCBEAM_FIELD(FlangeArea),
    SRCBEAM_FIELD(NeutralAxisDepth),
    SRCBEAM_FIELD(MomentCapacity),
    SRCBEAM_FIELD(Fc),
    SRCBEAM_FIELD(Fa),
    SRCBEAM_FIELD(PlateThickness),
    SRCBEAM_FIELD(ShearCapacity),
    SRCBEAM_FIELD(ConcreteGradeIndex),
    SRCBEAM_FIELD(SteelGrade),
    SRCBEAM_FIELD(TopBarCount),
    SRCBEAM_FIELD(BottomBarCount),
    SRCBEAM_FIELD(TopBarDiameter),
    SRCBEAM_FIELD(BottomBarDiameter),
    SRCBEAM_FIELD(Ftk),
    SRCBEAM_FIELD(ShortTermMoment),
    SRCBEAM_FIELD(CrackingMoment),
    SRCBEAM_FIELD(Psi),
    SRCBEAM_FIELD(WebRatio),
    SRCBEAM_FIELD(BarPerimeter),
    SRCBEAM_FIELD(EquivalentDiameter),
    SRCBEAM_FIELD(SteelStress),
    SRCBEAM_FIELD(EffectiveRatio),
    SRCBEAM_FIELD(CrackWidth),
    SRCBEAM_FIELD(LongTermMoment),
    SRCBEAM_FIELD(Span),
    SRCBEAM_FIELD(CompressionRatio),
    SRCBEAM_FIELD(TensionRatio),
    SRCBEAM_FIELD(ConcreteInertia),
    SRCBEAM_FIELD(SteelInertia),
    SRCBEAM_FIELD(WebHeight),
    SRCBEAM_FIELD(Theta),
    SRCBEAM_FIELD(ShortTermStiffness),
    SRCBEAM_FIELD(LongTermStiffness),
    SRCBEAM_FIELD(Ec),
    SRCBEAM_FIELD(Deflection),
};

#undef SRCBEAM_FIELD

// Counts the rows, not the struct's members: a new member needs its own row and a new count here.
static_assert(Fields.size() == 45);

}  // namespace

std::span<const BeamStateField> BeamStateFields() noexcept
{
    return Fields;
}

}  // namespace srcbeam
