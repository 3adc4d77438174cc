/*
 * Holds the section table as compiled-in constants and hands out a view of it.
 */
#include "sections/steel_sections.h"

namespace srcbeam::sections {
namespace {

constexpr SteelSection Table[] = {
#include "sections/gb_t_11263_2017_h.inc"
};

}  // namespace

std::span<const SteelSection> SectionTable() noexcept
{
    return Table;
}

}  // namespace srcbeam::sections
