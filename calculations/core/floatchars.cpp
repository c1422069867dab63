#include "floatchars.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#ifndef __cpp_lib_to_chars

// Only the WebAssembly build compiles what follows. Its C library's printf and strtod compute in
// long doubles, which WebAssembly has no instructions for: the conversions below are the system's
// own, exact, in doubles and whole numbers.
namespace floatchars
{

std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format,
                              int precision)
{
    char* end = nullptr;
    if (writeShortScientific(first, last, value, precision, end))
        return {end, std::errc()};
    return writeScientific(first, last, value, precision);
}

std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                  std::chars_format format)
{
    return format == std::chars_format::hex ? readHexadecimal(first, last, value)
                                            : readDecimal(first, last, value);
}

std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                  std::chars_format format)
{
    if (format == std::chars_format::hex)
        return readHexadecimal(first, last, value);
    if (readShortDecimal(first, last, value))
        return {last, std::errc()};
    return readDecimal(first, last, value);
}

} // namespace floatchars

#endif

// What follows is built everywhere, so that the native tests hold it to the standard library's own
// conversions; only the WebAssembly build calls it.
namespace floatchars
{

namespace
{

using Wide = unsigned __int128;

constexpr std::uint64_t pow10(int n)
{
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

constexpr std::uint64_t pow5(int n)
{
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 5;
    return p;
}

// The highest power of five that a 64-bit whole number holds.
constexpr int largestPow5 = 27;

// n >> shift, rounded to nearest, a tie to even.
bool shiftRounded(Wide n, int shift, Wide& rounded)
{
    if (shift >= 128)
        return false;
    if (shift == 0) {
        rounded = n;
        return true;
    }
    rounded = n >> shift;
    const Wide rest = n & ((Wide(1) << shift) - 1);
    const Wide half = Wide(1) << (shift - 1);
    if (rest > half || (rest == half && (rounded & 1) != 0))
        ++rounded;
    return true;
}

// n / d, rounded to nearest, a tie to even; d is below 2^127.
Wide divideRounded(Wide n, Wide d)
{
    Wide quotient = n / d;
    const Wide twice = (n % d) * 2;
    if (twice > d || (twice == d && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

// mantissa * 2^binary * 10^decimal, rounded to a whole number as above; mantissa is below 2^53.
bool scaledRounded(std::uint64_t mantissa, int binary, int decimal, Wide& rounded)
{
    if (decimal >= 0) {
        if (decimal > largestPow5)
            return false;
        // Below 2^116.
        const Wide n = Wide(mantissa) * pow5(decimal);
        const int shift = binary + decimal;
        if (shift >= 0) {
            if (shift > 11)
                return false;
            rounded = n << shift;
            return true;
        }
        return shiftRounded(n, -shift, rounded);
    }
    const int fives = -decimal;
    if (fives > largestPow5)
        return false;
    const int shift = binary - fives;
    if (shift >= 0)
        return shift <= 74 && (rounded = divideRounded(Wide(mantissa) << shift, pow5(fives)), true);
    if (-shift > 64)
        return false;
    rounded = divideRounded(mantissa, Wide(pow5(fives)) << -shift);
    return true;
}

} // namespace

bool readShortDecimal(const char* first, const char* last, double& value)
{
    // 10^22 is the highest power of ten that a double holds exactly.
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t most = std::uint64_t(1) << 53;
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    std::uint64_t digits = 0;
    int decimals = 0;
    bool anyDigit = false;
    bool point = false;
    for (; p != last; ++p) {
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        if (*p < '0' || *p > '9')
            return false;
        const auto digit = static_cast<std::uint64_t>(*p - '0');
        if (digits > (most - digit) / 10)
            return false;
        digits = digits * 10 + digit;
        anyDigit = true;
        decimals += point;
    }
    if (!anyDigit || decimals > 22)
        return false;
    const double read = static_cast<double>(digits) / powers[decimals];
    value = negative ? -read : read;
    return true;
}

bool writeShortScientific(char* first, char* last, double value, int precision, char*& end)
{
    if (!std::isfinite(value) || precision < 0 || precision > 16)
        return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    const int digits = precision + 1;

    Wide rounded = 0;
    int exponent = 0;
    if (biased != 0) {
        const std::uint64_t mantissa = fraction | (std::uint64_t(1) << 52);
        const int binary = biased - 1075;
        // A first guess, one out at most: the digits then have one too many or one too few.
        exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        for (int tries = 0;; ++tries) {
            if (tries == 3 || !scaledRounded(mantissa, binary, digits - 1 - exponent, rounded))
                return false;
            if (rounded >= pow10(digits))
                ++exponent;
            else if (rounded < pow10(digits - 1))
                --exponent;
            else
                break;
        }
    } else if (fraction != 0) {
        return false; // subnormal
    }

    char text[40];
    char* out = text;
    if (negative)
        *out++ = '-';
    char* const lead = out;
    out += digits + (precision > 0);
    // Below 10^17, so that 64 bits hold it and the digits come without 128-bit divisions.
    auto left = static_cast<std::uint64_t>(rounded);
    for (int i = digits - 1; i >= 0; --i) {
        lead[i + (i > 0 && precision > 0)] = static_cast<char>('0' + left % 10);
        left /= 10;
    }
    if (precision > 0)
        lead[1] = '.';
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100)
        *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    const std::ptrdiff_t length = out - text;
    if (length > last - first)
        return false;
    std::memcpy(first, text, static_cast<std::size_t>(length));
    end = first + length;
    return true;
}

namespace
{

// A whole number of up to capacity 32-bit limbs, the lowest first. The largest that the
// conversions below make is a decimal of 801 digits over 10^1125, shifted by some 1130 bits:
// under 3800 bits.
class Big
{
public:
    explicit Big(std::uint64_t n = 0)
    {
        limbs_[0] = static_cast<std::uint32_t>(n);
        limbs_[1] = static_cast<std::uint32_t>(n >> 32);
        size_ = 2;
        trim();
    }

    bool isZero() const { return size_ == 0; }

    int bitLength() const
    {
        if (size_ == 0)
            return 0;
        int bits = 32 * (size_ - 1);
        for (std::uint32_t top = limbs_[size_ - 1]; top != 0; top >>= 1)
            ++bits;
        return bits;
    }

    void multiplyAdd(std::uint32_t factor, std::uint32_t addend = 0)
    {
        std::uint64_t carry = addend;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t(limbs_[i]) * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void multiplyPow10(int n)
    {
        for (; n >= 9; n -= 9)
            multiplyAdd(1000000000);
        multiplyAdd(static_cast<std::uint32_t>(pow10(n)));
    }

    void shiftLeft(int bits)
    {
        if (size_ == 0 || bits == 0)
            return;
        const int whole = bits / 32;
        const int part = bits % 32;
        const int size = size_ + whole + 1;
        for (int i = size - 1; i >= whole; --i) {
            const int from = i - whole;
            const std::uint32_t high = from < size_ ? limbs_[from] : 0;
            const std::uint32_t low = from > 0 && from - 1 < size_ ? limbs_[from - 1] : 0;
            limbs_[i] = part == 0 ? high : (high << part) | (low >> (32 - part));
        }
        std::memset(limbs_, 0, sizeof(std::uint32_t) * static_cast<std::size_t>(whole));
        size_ = size;
        trim();
    }

    // *this - other, which is no more than *this.
    void subtract(const Big& other)
    {
        std::uint32_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t taken =
                std::uint64_t(i < other.size_ ? other.limbs_[i] : 0) + borrow;
            borrow = limbs_[i] < taken;
            limbs_[i] = static_cast<std::uint32_t>(limbs_[i] - taken);
        }
        trim();
    }

    friend int compare(const Big& a, const Big& b)
    {
        if (a.size_ != b.size_)
            return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

private:
    void trim()
    {
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

    static constexpr int capacity = 128;
    std::uint32_t limbs_[capacity];
    int size_ = 0;
};

// 2 * rest against whole: below, on or above the half.
int againstHalf(Big rest, const Big& whole)
{
    rest.shiftLeft(1);
    return compare(rest, whole);
}

// n / d * 2^binary, n not zero, rounded to the nearest Number, a tie to even; an error where that
// is zero or beyond the largest.
template <typename Number> std::errc nearest(Big n, Big d, long binary, Number& value)
{
    constexpr int bits = std::numeric_limits<Number>::digits;
    // The exponents of the last bit of the smallest subnormal and of the largest number.
    constexpr int lowest = std::numeric_limits<Number>::min_exponent - bits;
    constexpr int highest = std::numeric_limits<Number>::max_exponent - bits;
    // The value lies above 2^(top - 1) and below 2^(top + 1).
    const long top = n.bitLength() - d.bitLength() + binary;
    if (top - 1 >= highest + bits || top + 1 < lowest)
        return std::errc::result_out_of_range;
    // bits + 1 bits at most, fewer among the subnormals.
    const int last = static_cast<int>(std::max<long>(top - bits, lowest));
    const long shift = binary - last;
    if (shift >= 0)
        n.shiftLeft(static_cast<int>(shift));
    else
        d.shiftLeft(static_cast<int>(-shift));
    std::uint64_t q = 0;
    for (int bit = bits; bit >= 0; --bit) {
        Big part = d;
        part.shiftLeft(bit);
        if (compare(n, part) >= 0) {
            n.subtract(part);
            q |= std::uint64_t(1) << bit;
        }
    }
    int exponent = last;
    int half = againstHalf(n, d);
    if (q >> bits != 0) {
        // One bit too many: it joins the rest.
        half = (q & 1) == 0 ? -1 : n.isZero() ? 0 : 1;
        q >>= 1;
        ++exponent;
    }
    if (half > 0 || (half == 0 && (q & 1) != 0)) {
        ++q;
        if (q >> bits != 0) {
            q >>= 1;
            ++exponent;
        }
    }
    if (q == 0 || exponent > highest)
        return std::errc::result_out_of_range;
    // Exact: q and the result both fit Number.
    value = static_cast<Number>(std::ldexp(static_cast<double>(q), exponent));
    return std::errc();
}

// Whether [p, last) begins with word, in either case.
bool startsWith(const char* p, const char* last, const char* word)
{
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(last - p) < length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if ((p[i] | 0x20) != word[i])
            return false;
    return true;
}

// "inf", "infinity", "nan" or "nan(letters, digits, underscores)" at p, as from_chars reads them.
template <typename Number>
bool readSpecial(const char*& p, const char* last, bool negative, Number& value)
{
    if (startsWith(p, last, "inf")) {
        p += startsWith(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<Number>::infinity()
                         : std::numeric_limits<Number>::infinity();
        return true;
    }
    if (!startsWith(p, last, "nan"))
        return false;
    p += 3;
    if (p != last && *p == '(') {
        const char* q = p + 1;
        while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'))
            ++q;
        if (q != last && *q == ')')
            p = q + 1;
    }
    value = negative ? -std::numeric_limits<Number>::quiet_NaN()
                     : std::numeric_limits<Number>::quiet_NaN();
    return true;
}

int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return -1;
}

// from_chars in general or hex format: the significand's leading digits, whether any digit left
// out is not 0, and the exponent, decimal or binary, which stops growing far beyond any number's.
template <typename Number>
std::from_chars_result readNumber(const char* first, const char* last, Number& value, bool hex)
{
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    if (readSpecial(p, last, negative, value))
        return {p, std::errc()};

    // Enough digits to place the value among the halfway points between neighbours, which have
    // up to 767 significant decimal digits, or 55 bits.
    const int kept = hex ? 16 : 800;
    const int base = hex ? 16 : 10;
    const int place = hex ? 4 : 1;
    Big digits;
    int count = 0;
    bool dropped = false;
    long scale = 0;
    bool any = false;
    bool point = false;
    for (; p != last; ++p) {
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        const int digit = digitValue(*p, hex);
        if (digit < 0)
            break;
        any = true;
        if (count == kept) {
            dropped = dropped || digit != 0;
            scale += point ? 0 : place;
            continue;
        }
        if (count > 0 || digit != 0) {
            digits.multiplyAdd(static_cast<std::uint32_t>(base), static_cast<std::uint32_t>(digit));
            ++count;
        }
        scale -= point ? place : 0;
    }
    if (!any)
        return {first, std::errc::invalid_argument};

    if (p != last && (*p | 0x20) == (hex ? 'p' : 'e')) {
        const char* q = p + 1;
        const bool below = q != last && *q == '-';
        if (q != last && (*q == '-' || *q == '+'))
            ++q;
        if (q != last && *q >= '0' && *q <= '9') {
            long exponent = 0;
            for (; q != last && *q >= '0' && *q <= '9'; ++q)
                exponent = std::min<long>(exponent * 10 + (*q - '0'), 1 << 24);
            scale += below ? -exponent : exponent;
            p = q;
        }
    }
    if (count == 0) {
        value = negative ? -Number(0) : Number(0);
        return {p, std::errc()};
    }
    if (dropped) {
        // A digit 1 past those kept stands for them all: it lies below the next value the
        // kept digits can make, and sets the number off any halfway point.
        digits.multiplyAdd(static_cast<std::uint32_t>(base), 1);
        ++count;
        scale -= place;
    }

    Number read = 0;
    std::errc error = std::errc();
    if (hex) {
        error = nearest(digits, Big(1), scale, read);
    } else {
        // The value lies from 10^(count - 1 + scale) up to 10^(count + scale): far beyond the
        // largest, or far below half the smallest, it is settled without the division.
        constexpr int huge = std::numeric_limits<Number>::max_exponent10 + 1;
        constexpr int tiny = std::numeric_limits<Number>::min_exponent10 -
                             std::numeric_limits<Number>::max_digits10 - 1;
        if (count - 1 + scale >= huge || count + scale <= tiny) {
            error = std::errc::result_out_of_range;
        } else {
            Big divisor(1);
            if (scale >= 0)
                digits.multiplyPow10(static_cast<int>(scale));
            else
                divisor.multiplyPow10(static_cast<int>(-scale));
            error = nearest(digits, divisor, 0, read);
        }
    }
    if (error != std::errc())
        return {p, error};
    value = negative ? -read : read;
    return {p, std::errc()};
}

} // namespace

std::to_chars_result writeScientific(char* first, char* last, double value, int precision)
{
    char* out = first;
    const auto room = [&](std::ptrdiff_t n) { return last - out >= n; };
    if (std::signbit(value)) {
        if (!room(1))
            return {last, std::errc::value_too_large};
        *out++ = '-';
    }
    if (!std::isfinite(value)) {
        const char* const word = std::isnan(value) ? "nan" : "inf";
        if (!room(3))
            return {last, std::errc::value_too_large};
        std::memcpy(out, word, 3);
        return {out + 3, std::errc()};
    }
    // As printf takes a negative precision: as none, 6.
    if (precision < 0)
        precision = 6;
    const long digits = static_cast<long>(precision) + 1;
    if (!room(digits + (precision > 0)))
        return {last, std::errc::value_too_large};

    char* const lead = out;
    int exponent = 0;
    const auto put = [&](long i, int digit) {
        lead[i + (i > 0 && precision > 0)] = static_cast<char>('0' + digit);
    };
    if (value == 0) {
        for (long i = 0; i < digits; ++i)
            put(i, 0);
    } else {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
        const std::uint64_t mantissa = biased != 0 ? fraction | (std::uint64_t(1) << 52) : fraction;
        const int binary = biased != 0 ? biased - 1075 : -1074;
        // value / 10^exponent as n / d, from 1 up to 10 once the guess, one out at most, is set
        // right.
        exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        Big n(mantissa);
        Big d(1);
        if (binary >= 0)
            n.shiftLeft(binary);
        else
            d.shiftLeft(-binary);
        if (exponent >= 0)
            d.multiplyPow10(exponent);
        else
            n.multiplyPow10(-exponent);
        Big ten = d;
        ten.multiplyAdd(10);
        if (compare(n, ten) >= 0) {
            ++exponent;
            d = ten;
        } else if (compare(n, d) < 0) {
            --exponent;
            n.multiplyAdd(10);
        }
        int digit = 0;
        for (long i = 0; i < digits; ++i) {
            if (i > 0)
                n.multiplyAdd(10);
            for (digit = 0; compare(n, d) >= 0; ++digit)
                n.subtract(d);
            put(i, digit);
        }
        const int half = againstHalf(n, d);
        if (half > 0 || (half == 0 && digit % 2 != 0)) {
            long i = digits - 1;
            for (; i >= 0 && lead[i + (i > 0 && precision > 0)] == '9'; --i)
                put(i, 0);
            if (i >= 0) {
                ++lead[i + (i > 0 && precision > 0)];
            } else {
                // 9.99 came to 10.0: 1.00 at the next power.
                put(0, 1);
                ++exponent;
            }
        }
    }
    if (precision > 0)
        lead[1] = '.';
    out = lead + digits + (precision > 0);

    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (!room(magnitude >= 100 ? 5 : 4))
        return {last, std::errc::value_too_large};
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    if (magnitude >= 100)
        *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return {out, std::errc()};
}

std::from_chars_result readDecimal(const char* first, const char* last, float& value)
{
    return readNumber(first, last, value, false);
}

std::from_chars_result readDecimal(const char* first, const char* last, double& value)
{
    return readNumber(first, last, value, false);
}

std::from_chars_result readHexadecimal(const char* first, const char* last, float& value)
{
    return readNumber(first, last, value, true);
}

std::from_chars_result readHexadecimal(const char* first, const char* last, double& value)
{
    return readNumber(first, last, value, true);
}

} // namespace floatchars
