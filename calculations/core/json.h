#pragma once

#include <string>
#include <string_view>

// A JSON text written in order: a comma goes in wherever a value follows another in the same
// object or array. What the core hands a page or a test as a model is written with it, so every
// face reads the same escapes.
class Json
{
public:
    const std::string& text() const { return out_; }

    Json& open(char bracket);
    Json& close(char bracket);
    Json& key(std::string_view name);
    // Any bytes: a quote, a backslash and the controls are escaped, the rest kept as they are.
    Json& string(std::string_view value);
    Json& number(long long value);
    // A JSON text made elsewhere, as one value.
    Json& raw(std::string_view json);
    Json& boolean(bool value) { return literal(value ? "true" : "false"); }
    Json& null() { return literal("null"); }

private:
    Json& literal(std::string_view word);
    void separate();

    std::string out_;
    bool needsComma_ = false;
};
