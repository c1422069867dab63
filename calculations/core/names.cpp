#include "names.h"

#include <stdexcept>

#ifdef __EMSCRIPTEN__
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <vector>

// No Unicode library is built for the browser, which has its own normalize and toLowerCase; the
// one character it lowers into two (U+0130, "İ") is given utf8proc's single "i". The preprocessor
// reads this JavaScript first, so its strings are in double quotes.
// clang-format off
EM_JS(int, browserName, (const char* text, int length, char* out, int capacity, int caseless), {
    let name = UTF8ToString(text, length).normalize("NFC");
    if (caseless)
        name = Array.from(name, (c) => c === "\u0130" ? "i"
                                     : c === "\u03C2" ? "\u03C3"
                                     : c.toLowerCase()).join("");
    const size = lengthBytesUTF8(name);
    if (size + 1 > capacity)
        return -(size + 1);
    stringToUTF8(name, out, capacity);
    return size;
});
// clang-format on

namespace
{

std::string inBrowser(std::string_view text, bool caseless)
{
    std::vector<char> out(3 * text.size() + 16);
    for (;;) {
        const int size = browserName(text.data(), static_cast<int>(text.size()), out.data(),
                                     static_cast<int>(out.size()), caseless);
        if (size >= 0)
            return std::string(out.data(), static_cast<std::size_t>(size));
        out.resize(static_cast<std::size_t>(-size));
    }
}

std::string composed(std::string_view text)
{
    return inBrowser(text, false);
}

std::string lowered(std::string_view text)
{
    return inBrowser(text, true);
}

} // namespace

#else
#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace
{

std::string composed(std::string_view text)
{
    utf8proc_uint8_t* out = nullptr;
    const utf8proc_ssize_t size =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &out,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    const std::unique_ptr<utf8proc_uint8_t, void (*)(void*)> held(out, std::free);
    if (size < 0)
        throw std::invalid_argument(utf8proc_errmsg(size));
    return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(size));
}

std::string lowered(std::string_view text)
{
    std::string out;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t at = 0;
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    while (at < size) {
        utf8proc_int32_t c = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes + at, size - at, &c);
        if (length < 0)
            throw std::invalid_argument(utf8proc_errmsg(length));
        at += length;
        c = c == 0x03C2 ? 0x03C3 : utf8proc_tolower(c);
        utf8proc_uint8_t encoded[4];
        out.append(reinterpret_cast<const char*>(encoded),
                   static_cast<std::size_t>(utf8proc_encode_char(c, encoded)));
    }
    return out;
}

} // namespace
#endif

namespace
{

// A space, or a no-break space (C2 A0), which word processors put between names.
std::size_t blankAt(std::string_view text, std::size_t at)
{
    if (text[at] == ' ')
        return 1;
    return text.compare(at, 2, "\xC2\xA0") == 0 ? 2 : 0;
}

} // namespace

std::string teacherName(std::string_view name)
{
    const std::string nfc = composed(name);
    std::string out;
    bool inBlanks = false;
    for (std::size_t at = 0; at < nfc.size();) {
        if (const std::size_t blank = blankAt(nfc, at)) {
            at += blank;
            inBlanks = true;
            continue;
        }
        if (inBlanks && !out.empty())
            out += ' ';
        inBlanks = false;
        out += nfc[at++];
    }
    return out;
}

std::string caselessName(std::string_view name)
{
    return lowered(teacherName(name));
}
