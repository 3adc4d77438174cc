#include "calc/materials.h"

namespace srcbeam {

const ConcreteGrade& LookUpConcreteGrade(std::int32_t position) noexcept
{
    if (position < 0 || position >= static_cast<std::int32_t>(ConcreteGrades.size())) {
        return ConcreteGrades[0];
    }
    return ConcreteGrades[static_cast<std::size_t>(position)];
}

std::optional<double> LookUpSteelStrength(std::string_view grade, double thickness) noexcept
{
    // The band limits differ between the grades: 40 mm already belongs to the
    // thick band of Q235, while 25 mm still belongs to the middle band of Q345.
    if (grade == SteelGrades[0]) {
        if (thickness <= 20.0) {
            return 215.0;
        }
        if (thickness < 40.0) {
            return 200.0;
        }
        return 190.0;
    }
    if (grade == SteelGrades[1]) {
        if (thickness <= 16.0) {
            return 315.0;
        }
        if (thickness <= 25.0) {
            return 300.0;
        }
        return 290.0;
    }
    return std::nullopt;
}

}  // namespace srcbeam
