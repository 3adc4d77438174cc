#pragma once
// Formulas written once: an expression over quantities of the beam state and
// named constants that both evaluates and prints itself. Evaluate<Number>
// applies the operations exactly as the expression is nested, left operand
// first, so the inlined code is the arithmetic a hand-written formula gives,
// bit for bit on every backend. The same expression prints as symbols
// ("fa × tw × hs") and with each operand's value put in ("345 × 8 × 300").
//
// Printing puts brackets only where the nesting needs them: an operand of a
// looser operation is bracketed, and so is a right operand of the same
// looseness, so "a − b − c" is (a − b) − c and "a − (b − c)" is not.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "calc/beam_state.h"
#include "calc/extended_decimal.h"

namespace srcbeam::formula {

// How tightly a term binds when printed.
enum class Binding { Sum, Product, Atom };

// The operands' values, written by the caller's number format; none when the
// formula prints as symbols.
struct Operands {
    const TBeamState* state = nullptr;
    std::string (*format)(double) = nullptr;
};

// A double field of the beam state, read when the formula is evaluated.
struct Quantity {
    double TBeamState::*field;
    std::string_view symbol;
    std::string_view unit;  // as the sheet writes it; empty for a ratio

    static constexpr Binding binding = Binding::Atom;

    template <class Number>
    [[nodiscard]] constexpr Number Evaluate(const TBeamState& s) const
    {
        return Number::Of(s.*field);
    }
    void Print(std::string& out, const Operands& operands) const
    {
        out += operands.state != nullptr ? operands.format(operands.state->*field) : std::string(symbol);
    }
};

// A constant of the method: its exact decimal text, and the symbol formulas
// write it with (the text itself unless it has a name, like fy).
struct Constant {
    Ext value;
    std::string_view text;
    std::string_view symbol;

    static constexpr Binding binding = Binding::Atom;

    template <class Number>
    [[nodiscard]] constexpr Number Evaluate(const TBeamState& /*unused*/) const
    {
        return Number(value);
    }
    void Print(std::string& out, const Operands& operands) const { out += operands.state != nullptr ? text : symbol; }
    // The same constant under a name.
    [[nodiscard]] constexpr Constant Called(std::string_view name) const { return {value, text, name}; }
};

namespace detail {
template <char... Chars>
inline constexpr char LiteralText[] = {Chars..., '\0'};
}  // namespace detail

// A decimal constant whose text is the literal as written: 0.08_k, 310_k.
template <char... Chars>
SRCBEAM_DECIMAL_LITERAL Constant operator""_k()
{
    const std::string_view text(detail::LiteralText<Chars...>, sizeof...(Chars));
    return {operator""_ext<Chars...>(), text, text};
}

// A small whole number written into a formula (2 × tf, / 12), as the int it
// is in the arithmetic.
struct Integer {
    int value;

    static constexpr Binding binding = Binding::Atom;

    template <class Number>
    [[nodiscard]] constexpr Number Evaluate(const TBeamState& /*unused*/) const
    {
        return Number(value);
    }
    void Print(std::string& out, const Operands& /*unused*/) const { out += std::to_string(value); }
};

// A constant taken negative: −0.4.
template <class Term>
struct Negated {
    Term term;

    static constexpr Binding binding = Binding::Atom;

    template <class Number>
    [[nodiscard]] constexpr Number Evaluate(const TBeamState& s) const
    {
        return -Number(term.template Evaluate<Number>(s));
    }
    void Print(std::string& out, const Operands& operands) const
    {
        out += "−";
        term.Print(out, operands);
    }
};

template <class Term>
void PrintOperand(std::string& out, const Term& term, const Operands& operands, bool bracketed)
{
    if (bracketed) {
        out += "(";
    }
    term.Print(out, operands);
    if (bracketed) {
        out += ")";
    }
}

struct Add {
    static constexpr Binding binding = Binding::Sum;
    static constexpr std::string_view sign = " + ";
    template <class Number>
    static constexpr Number Apply(Number a, Number b)
    {
        return a + b;
    }
};
struct Subtract {
    static constexpr Binding binding = Binding::Sum;
    static constexpr std::string_view sign = " − ";
    template <class Number>
    static constexpr Number Apply(Number a, Number b)
    {
        return a - b;
    }
};
struct Multiply {
    static constexpr Binding binding = Binding::Product;
    static constexpr std::string_view sign = " × ";
    template <class Number>
    static constexpr Number Apply(Number a, Number b)
    {
        return a * b;
    }
};
struct Divide {
    static constexpr Binding binding = Binding::Product;
    static constexpr std::string_view sign = " / ";
    template <class Number>
    static constexpr Number Apply(Number a, Number b)
    {
        return a / b;
    }
};

// left op right, the left operand evaluated first.
template <class Operation, class Left, class Right>
struct Binary {
    Left left;
    Right right;

    static constexpr Binding binding = Operation::binding;

    template <class Number>
    [[nodiscard]] constexpr Number Evaluate(const TBeamState& s) const
    {
        const Number a = left.template Evaluate<Number>(s);
        return Operation::Apply(a, right.template Evaluate<Number>(s));
    }
    void Print(std::string& out, const Operands& operands) const
    {
        PrintOperand(out, left, operands, Left::binding < binding);
        out += Operation::sign;
        PrintOperand(out, right, operands, Right::binding <= binding);
    }
};

// factor × base × base, multiplied in that order, written factor × base²
// as symbols; as a power it binds tighter than the product it is part of.
template <class Factor, class Base, int Times>
struct TimesPower {
    Factor factor;
    Base base;

    static constexpr Binding binding = Binding::Product;

    template <class Number>
    [[nodiscard]] constexpr Number Evaluate(const TBeamState& s) const
    {
        Number value = factor.template Evaluate<Number>(s);
        for (int i = 0; i < Times; ++i) {
            value = value * base.template Evaluate<Number>(s);
        }
        return value;
    }
    void Print(std::string& out, const Operands& operands) const
    {
        PrintOperand(out, factor, operands, Factor::binding < binding);
        if (operands.state == nullptr) {
            out += " × ";
            PrintOperand(out, base, operands, Base::binding != Binding::Atom);
            out += Times == 2 ? "²" : "³";
            return;
        }
        for (int i = 0; i < Times; ++i) {
            out += " × ";
            PrintOperand(out, base, operands, Base::binding <= binding);
        }
    }
};

// base × base as one factor, written (base)² as symbols.
template <class Base>
struct Square {
    Base base;

    static constexpr Binding binding = Binding::Atom;

    template <class Number>
    [[nodiscard]] constexpr Number Evaluate(const TBeamState& s) const
    {
        const Number a = base.template Evaluate<Number>(s);
        return a * base.template Evaluate<Number>(s);
    }
    void Print(std::string& out, const Operands& operands) const
    {
        const bool bracketed = Base::binding != Binding::Atom;
        PrintOperand(out, base, operands, bracketed);
        if (operands.state == nullptr) {
            out += "²";
            return;
        }
        out += " × ";
        PrintOperand(out, base, operands, bracketed);
    }
};

// The larger of two terms, the left one when they are equal (std::max);
// written max(left, right).
template <class Left, class Right>
struct Larger {
    Left left;
    Right right;

    static constexpr Binding binding = Binding::Atom;

    template <class Number>
    [[nodiscard]] constexpr Number Evaluate(const TBeamState& s) const
    {
        const Number a = left.template Evaluate<Number>(s);
        const Number b = right.template Evaluate<Number>(s);
        return a < b ? b : a;
    }
    void Print(std::string& out, const Operands& operands) const
    {
        out += "max(";
        left.Print(out, operands);
        out += ", ";
        right.Print(out, operands);
        out += ")";
    }
};

// A part of a formula with a name of its own (At): the name as symbols, the
// part itself with its values.
template <class Term>
struct Named {
    std::string_view symbol;
    Term term;

    static constexpr Binding binding = Binding::Atom;

    template <class Number>
    [[nodiscard]] constexpr Number Evaluate(const TBeamState& s) const
    {
        return term.template Evaluate<Number>(s);
    }
    void Print(std::string& out, const Operands& operands) const
    {
        if (operands.state == nullptr) {
            out += symbol;
            return;
        }
        PrintOperand(out, term, operands, Term::binding != Binding::Atom);
    }
};

// A typed input times its unit factor (Ms in kN·m × 10⁶): the value the
// field holds is shown as typed, divided back by the factor.
struct Typed {
    Quantity stored;
    std::string_view symbol;  // the input as typed, with its unit
    Constant factor;

    static constexpr Binding binding = Binding::Product;

    template <class Number>
    [[nodiscard]] constexpr Number Evaluate(const TBeamState& s) const
    {
        return stored.Evaluate<Number>(s);
    }
    void Print(std::string& out, const Operands& operands) const
    {
        if (operands.state == nullptr) {
            out += symbol;
        } else {
            out += operands.format(operands.state->*stored.field / factor.value.ToDouble());
        }
        out += " × ";
        factor.Print(out, operands);
    }
};

template <class T>
concept Term = requires
{
    T::binding;
};

template <class T>
constexpr auto AsTerm(T term)
{
    if constexpr (std::is_same_v<T, int>) {
        return Integer{term};
    } else {
        return term;
    }
}

template <class L, class R>
concept Operands2 = (Term<L> || std::is_same_v<L, int>)&&(Term<R> || std::is_same_v<R, int>)&&(Term<L> || Term<R>);

template <class L, class R>
requires Operands2<L, R>
constexpr auto operator+(L left, R right)
{
    return Binary<Add, decltype(AsTerm(left)), decltype(AsTerm(right))>{AsTerm(left), AsTerm(right)};
}
template <class L, class R>
requires Operands2<L, R>
constexpr auto operator-(L left, R right)
{
    return Binary<Subtract, decltype(AsTerm(left)), decltype(AsTerm(right))>{AsTerm(left), AsTerm(right)};
}
template <class L, class R>
requires Operands2<L, R>
constexpr auto operator*(L left, R right)
{
    return Binary<Multiply, decltype(AsTerm(left)), decltype(AsTerm(right))>{AsTerm(left), AsTerm(right)};
}
template <class L, class R>
requires Operands2<L, R>
constexpr auto operator/(L left, R right)
{
    return Binary<Divide, decltype(AsTerm(left)), decltype(AsTerm(right))>{AsTerm(left), AsTerm(right)};
}
template <Term T>
constexpr auto operator-(T term)
{
    return Negated<T>{term};
}

template <Term F, Term B>
constexpr auto TimesSquare(F factor, B base)
{
    return TimesPower<F, B, 2>{factor, base};
}
template <Term F, Term B>
constexpr auto TimesCube(F factor, B base)
{
    return TimesPower<F, B, 3>{factor, base};
}
template <Term B>
constexpr auto Squared(B base)
{
    return Square<B>{base};
}
template <Term L, Term R>
constexpr auto Max(L left, R right)
{
    return Larger<L, R>{left, right};
}
template <Term T>
constexpr auto Name(std::string_view symbol, T term)
{
    return Named<T>{symbol, term};
}

// The formula as symbols: "bs × tf".
template <Term T>
[[nodiscard]] std::string Symbols(const T& term)
{
    std::string out;
    term.Print(out, {});
    return out;
}

// The formula with the state's values put in, each written by `format`.
template <Term T>
[[nodiscard]] std::string Substituted(const T& term, const TBeamState& state, std::string (*format)(double))
{
    std::string out;
    term.Print(out, {&state, format});
    return out;
}

// One step of the method: the quantity it stores, what the sheet calls it
// and its formula.
template <class Formula>
struct Step {
    Quantity target;
    std::string_view caption;
    Formula formula;

    template <class Number>
    [[nodiscard]] constexpr Number Evaluate(const TBeamState& s) const
    {
        return formula.template Evaluate<Number>(s);
    }
};

template <class Formula>
Step(Quantity, std::string_view, Formula) -> Step<Formula>;

// The step as a definition in symbols: "t = max(tf, tw)".
template <class Formula>
[[nodiscard]] std::string Defined(const Step<Formula>& step)
{
    return std::string(step.target.symbol) + " = " + Symbols(step.formula);
}

// Plain double arithmetic with the IEEE results for every operand (x / 0 is
// an infinity, never an error): for figures shown beside the method's steps
// that the calculation itself never stores.
class IeeeDouble {
public:
    constexpr IeeeDouble(Ext value) noexcept : value_(value.ToDouble()) {}  // NOLINT
    constexpr IeeeDouble(int value) noexcept : value_(value) {}             // NOLINT
    static constexpr IeeeDouble Of(double value) noexcept
    {
        IeeeDouble d(0);
        d.value_ = value;
        return d;
    }
    [[nodiscard]] constexpr double Value() const noexcept { return value_; }

    friend constexpr IeeeDouble operator+(IeeeDouble a, IeeeDouble b) noexcept { return Of(a.value_ + b.value_); }
    friend constexpr IeeeDouble operator-(IeeeDouble a, IeeeDouble b) noexcept { return Of(a.value_ - b.value_); }
    friend constexpr IeeeDouble operator*(IeeeDouble a, IeeeDouble b) noexcept { return Of(a.value_ * b.value_); }
    friend constexpr IeeeDouble operator/(IeeeDouble a, IeeeDouble b) noexcept { return Of(a.value_ / b.value_); }
    friend constexpr IeeeDouble operator-(IeeeDouble a) noexcept { return Of(-a.value_); }
    friend constexpr bool operator<(IeeeDouble a, IeeeDouble b) noexcept { return a.value_ < b.value_; }

private:
    double value_;
};

// The term in plain doubles, as a hand-written double expression gives it.
template <Term T>
[[nodiscard]] double InDoubles(const T& term, const TBeamState& state)
{
    return term.template Evaluate<IeeeDouble>(state).Value();
}

}  // namespace srcbeam::formula
