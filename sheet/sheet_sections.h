#pragma once
// The parts of the sheet around the calculation steps: the title block and
// page header, the summary on the first page, the basis of the calculation
// and the design actions among the inputs. Plain C++.

#include <string>

#include "calc/design_checks.h"
#include "sheet/sheet_model.h"

namespace srcbeam::sheet {

// Project, member, the signature lines 计算、校对、审核 with their dates,
// the revision and the program, as a four-column table.
[[nodiscard]] Table TitleBlockTable(const TitleBlock& title, const std::string& program);

// The line at the head of every page: the sheet's title, project and member.
[[nodiscard]] std::string PageHeader(const TitleBlock& title);

// The five results exactly as the windows show them, the checks with demand,
// capacity or limit, ratio and verdict, and the one-line conclusion.
[[nodiscard]] Section SummarySection(const SheetSource& source, const BeamOutcome& outcome, const CheckReport& report);

// The method, the material values and constants the program uses, and where
// the serviceability limits come from.
[[nodiscard]] Section BasisSection();

// The facts of the method: what it computes and what it leaves out.
[[nodiscard]] Section MethodSection();

// M, V and the environment class, marked 默认 where the program assumed it.
[[nodiscard]] Table DesignInputTable(const CheckSettings& checks);

}  // namespace srcbeam::sheet
