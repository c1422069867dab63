#pragma once

#include "language.h"
#include "printlist.h"

#include <span>
#include <string>
#include <string_view>

// The texts every face shows come from catalogues: the core's shared one and each exercise's
// own, gettext PO files in their texts/ folders, one a language, compiled into the program by
// compiletexts.py. Each message is a struct of its placeholders (generated, in NAMEtexts.h) that
// say() expands into print items, so that a sentence is whole for its translator and the code
// cannot leave out a placeholder or name a message the catalogue lacks.

// The person's sex is chosen on inside a message, with ICU MessageFormat's select, rather than
// by a PO context for each sex: a line stays one entry whose English reads as a sentence, a
// translator chooses only where the language needs it (German's possessives agree with the noun
// as well), and the translation platforms that read PO (Weblate, Crowdin) know the select and
// check its placeholders, where contexts would double every line about the person.
enum class Sex { male, female };

// The person a message speaks of, whose sex chooses its words ({his}, or a select). Made only
// from a sex: a message about the person cannot be expanded without one.
struct Person {
    Person(Sex s) : sex(s) {}
    Sex sex;
};

// As a case draws it: 0 a man, 1 a woman.
Sex sexOf(float sex);

// What fills a placeholder: a number, which stays a number item that the faces print by
// numberText in its own class and with its message's decimal mark (with its blank either side,
// as every line has it), or words,
// which are an item of their own. There is no empty value: every placeholder is given.
class Arg
{
public:
    Arg(float value) : item_(number(value)) {}
    Arg(double value) : item_(number(value)) {}
    Arg(std::string words) : item_(text(std::move(words))) {}
    Arg(const char* words) : item_(text(words)) {}
    // A whole-number constant would pick a class silently, as for number().
    Arg(int) = delete;

    const PrintItem& item() const { return item_; }

private:
    PrintItem item_;
};

// The compiled messages of one language, in the catalogue's order.
struct LanguageTexts {
    std::string_view code;
    std::span<const std::string_view> messages;
};

// One domain's messages (the core's, or an exercise's) in every language it ships; English,
// the source, first.
struct Catalogue {
    std::string_view domain;
    std::span<const LanguageTexts> languages;
};

// Message index of catalogue in language (English where the catalogue has no such language),
// its placeholders filled from arguments in the order the generated struct lists them, the
// person's words chosen by person's sex. Literal text between placeholders is one text item.
PrintList expand(const Catalogue& catalogue, int index, const Language& language,
                 const Person* person, std::span<const Arg* const> arguments);

// A line that starts at a column stop, as most lines of the exercises do.
PrintList at(int column, const PrintList& line);
// A question's line: its number and the column stop that its words start at.
PrintList numbered(int question, const Language& language, const PrintList& line);
