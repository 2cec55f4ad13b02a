/*
 * Checks a format while the program is being compiled, so only the pointer to the text is left at
 * run time. Each argument type is reduced to an ArgKind; the constructor then walks the format and
 * matches each conversion, in order, with the next kind. A mismatch calls a function that is not
 * constexpr, which is not allowed in a constant evaluation and so stops the build. CheckedFormat
 * is the form meant for function parameters.
 */
#pragma once

// A wide printf format checked against its arguments at compile time.
// Conventions (glibc wide printf): "%ls" for a wide string, "%d"/"%u"/"%x"
// for 32-bit integers, "%lld"/"%llu" (or "%ld", "%zu") for 64-bit ones,
// "%f"/"%g" for floating point, "%p" for pointers. "%s" (narrow text) and
// "%n" are refused: a wrong format does not compile.

#include <cstddef>
#include <type_traits>

namespace kvlog {

enum class ArgKind
{
    Int32,
    Int64,
    Double,
    WideText,
    Pointer,
    Unsupported
};

template <typename T>
consteval ArgKind argKind()
{
    using U = std::remove_cv_t<T>;
    // Enums are sorted by size like integers. Types of up to 4 bytes, bool and char among them,
    // count as Int32, since smaller ones are widened to int when passed through "...".
    if constexpr (std::is_enum_v<U>)
        return sizeof(U) <= 4 ? ArgKind::Int32 : ArgKind::Int64;
    else if constexpr (std::is_integral_v<U>)
        return sizeof(U) <= 4 ? ArgKind::Int32 : ArgKind::Int64;
    else if constexpr (std::is_floating_point_v<U>)
        return ArgKind::Double;
    else if constexpr (std::is_same_v<U, const wchar_t*> || std::is_same_v<U, wchar_t*>)
        return ArgKind::WideText;
    else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>)
        return ArgKind::Pointer;
    else
        return ArgKind::Unsupported;
}

namespace detail {
// Reaching one of these during constant evaluation is the compile error.
void formatHasTooFewArguments();
void formatHasTooManyArguments();
void formatArgumentDoesNotMatch();
void formatConversionNotAllowed();
void formatArgumentTypeNotLoggable();
} // namespace detail

template <typename... Args>
class LogFormat
{
public:
    // Takes an array, so a string literal fits but a plain pointer does not. The text is not
    // copied and must outlive this object, as a literal does.
    template <std::size_t N>
    consteval LogFormat(const wchar_t (&format)[N]) : m_format(format)
    {
        check(format);
    }

    const wchar_t* text() const { return m_format; }

private:
    // Uses up one argument: next is a reference and moves on with each call, so the order of calls
    // must follow the order of conversions.
    static consteval void expect(const ArgKind* kinds, std::size_t count, std::size_t& next, ArgKind wanted)
    {
        if (next >= count)
            detail::formatHasTooFewArguments();
        ArgKind got = kinds[next++];
        if (got == ArgKind::Unsupported)
            detail::formatArgumentTypeNotLoggable();
        // A wide string may also be printed as an address with "%p"; otherwise the kinds must be
        // equal.
        if (got == wanted || (wanted == ArgKind::Pointer && got == ArgKind::WideText))
            return;
        detail::formatArgumentDoesNotMatch();
    }

    static consteval void check(const wchar_t* f)
    {
        constexpr std::size_t count = sizeof...(Args);
        // The extra entry keeps the array from having no elements when there are no arguments;
        // count leaves it out of the checks.
        const ArgKind kinds[count + 1] = {argKind<Args>()..., ArgKind::Unsupported};
        std::size_t next = 0;
        // Follows the printf order of flags, width, precision, length and conversion. "%-8.3f"
        // passes '-', 8 and .3, then asks for a Double; "%lld" counts two l and asks for Int64.
        for (std::size_t i = 0; f[i]; ++i) {
            if (f[i] != L'%')
                continue;
            ++i;
            if (f[i] == L'%')
                continue;
            while (f[i] == L'-' || f[i] == L'+' || f[i] == L' ' || f[i] == L'#' || f[i] == L'0')
                ++i;
            if (f[i] == L'*') {
                // A '*' takes its width from an argument of its own, ahead of the value: "%*d"
                // needs two Int32 arguments.
                expect(kinds, count, next, ArgKind::Int32);
                ++i;
            }
            while (f[i] >= L'0' && f[i] <= L'9')
                ++i;
            if (f[i] == L'.') {
                ++i;
                if (f[i] == L'*') {
                    expect(kinds, count, next, ArgKind::Int32);
                    ++i;
                }
                while (f[i] >= L'0' && f[i] <= L'9')
                    ++i;
            }
            int longs = 0;
            bool sized = false;
            while (f[i] == L'l') {
                ++longs;
                ++i;
            }
            // The h is passed over without changing the wanted kind, because a short arrives as an
            // int: "%hd" still asks for Int32.
            while (f[i] == L'h')
                ++i;
            if (f[i] == L'z' || f[i] == L'j' || f[i] == L't') {
                sized = true;
                ++i;
            }
            switch (f[i]) {
            case L'd':
            case L'i':
            case L'u':
            case L'x':
            case L'X':
            case L'o':
                expect(kinds, count, next, (longs > 0 || sized) ? ArgKind::Int64 : ArgKind::Int32);
                break;
            case L'c':
                expect(kinds, count, next, ArgKind::Int32);
                break;
            case L'f':
            case L'F':
            case L'e':
            case L'E':
            case L'g':
            case L'G':
            case L'a':
            case L'A':
                expect(kinds, count, next, ArgKind::Double);
                break;
            case L's':
                // Exactly one l is needed, so "%s", "%hs" and "%lls" are all refused.
                if (longs != 1)
                    detail::formatConversionNotAllowed();
                expect(kinds, count, next, ArgKind::WideText);
                break;
            case L'p':
                expect(kinds, count, next, ArgKind::Pointer);
                break;
            default:
                // Also reached when the format ends inside a conversion, as in "100%". The build
                // stops there, so the loop never steps past the terminator.
                detail::formatConversionNotAllowed();
            }
        }
        // Arguments left over after the last conversion are an error too: "%d" with two integers
        // does not compile.
        if (next != count)
            detail::formatHasTooManyArguments();
    }

    const wchar_t* m_format;
};

// type_identity_t keeps the format out of template deduction, so Args come from the arguments
// alone and the literal is then converted, and checked, against them.
template <typename... Args>
using CheckedFormat = LogFormat<std::type_identity_t<Args>...>;

} // namespace kvlog
