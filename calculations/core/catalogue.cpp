/*
 * Expands compiled messages into print items and tells which languages the program offers. expand
 * fetches a message by its index and walks its bytes once: literal text gathers in a run, and
 * one-byte codes mark where a value, a word about the person or a choice by sex stands. at and
 * numbered put a column stop or a question's label before a finished line. The languages offered
 * are the known ones that the core's catalogue carries, in the known list's order.
 */
#include "catalogue.h"

#include "coretexts.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace
{

const LanguageTexts& textsIn(const Catalogue& catalogue, const Language& language)
{
    for (const LanguageTexts& texts : catalogue.languages)
        if (texts.code == language.code)
            return texts;
    // Needs a catalogue with at least one language, as front() of an empty span is undefined.
    return catalogue.languages.front();
}

std::string_view compiled(const Catalogue& catalogue, int index, const Language& language)
{
    const std::span<const std::string_view> messages = textsIn(catalogue, language).messages;
    // A span does not check its index, so a wrong one is stopped here with the catalogue's domain
    // named.
    if (index < 0 || static_cast<std::size_t>(index) >= messages.size())
        throw std::out_of_range(std::string(catalogue.domain) + " has no message " +
                                std::to_string(index));
    return messages[static_cast<std::size_t>(index)];
}

// The codes compiletexts.py writes between literal text.
constexpr char argumentCode = '\001';
// This code and the argument code are each followed by one byte, read as its distance from '0':
// '2' names index 2.
constexpr char personWordCode = '\002';
constexpr char femaleCode = '\003';
constexpr char maleCode = '\004';
constexpr char selectEndCode = '\005';

PrintList joined(PrintList line, const PrintList& more)
{
    line.insert(line.end(), more.begin(), more.end());
    return line;
}

} // namespace

std::span<const Language> knownLanguages()
{
    // Static, because the span returned here and the pointers from findLanguage refer to it after
    // the call.
    static constexpr Language all[] = {
        english,
        {"de", ','},
        {"fr", ','},
        {"es", ','},
    };
    return all;
}

// The core's catalogue is the one every face's texts start from, so a language it carries is one
// the build has checked every message of.
std::vector<Language> shippedLanguages()
{
    std::vector<Language> shipped;
    for (const Language& language : knownLanguages())
        if (std::any_of(coretexts::catalogue.languages.begin(),
                        coretexts::catalogue.languages.end(),
                        [&](const LanguageTexts& texts) { return texts.code == language.code; }))
            shipped.push_back(language);
    return shipped;
}

const Language* findLanguage(std::string_view code)
{
    const std::vector<Language> shipped = shippedLanguages();
    if (std::none_of(shipped.begin(), shipped.end(),
                     [&](const Language& l) { return l.code == code; }))
        return nullptr;
    // The pointer is taken from the static table, since shipped is a local copy that ends with
    // this call.
    for (const Language& language : knownLanguages())
        if (language.code == code)
            return &language;
    return nullptr;
}

Sex sexOf(float sex)
{
    // An exact comparison: 0 alone is male, and 1 or 0.5 alike is female.
    return sex == 0 ? Sex::male : Sex::female;
}

PrintList expand(const Catalogue& catalogue, int index, const Language& language,
                 const Person* person, std::span<const Arg* const> arguments)
{
    const std::string_view message = compiled(catalogue, index, language);
    PrintList line;
    std::string run;
    // An empty run adds no item, so a message that opens with a placeholder starts with its value.
    // The run is cleared because a string moved from has no promised content.
    const auto flush = [&] {
        if (!run.empty())
            line.push_back(text(std::move(run)));
        run.clear();
    };
    // Asked only where a code needs the person, so other messages expand with a null person.
    const auto needPerson = [&] {
        if (person == nullptr)
            throw std::logic_error(std::string(catalogue.domain) + "'s message " +
                                   std::to_string(index) + " speaks of a person it was not given");
    };
    // Within a select, the branch of the other sex is skipped up to where the select ends.
    bool skipping = false;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == femaleCode || c == maleCode) {
            needPerson();
            // For a woman the female code gives true != true, so its text is kept, and the male
            // code gives false != true, so its text is skipped. The branches may come in either
            // order.
            skipping = (c == femaleCode) != (person->sex == Sex::female);
        } else if (c == selectEndCode) {
            // One flag holds the whole state, so a select cannot stand inside another.
            skipping = false;
        } else if (c == argumentCode || c == personWordCode) {
            // The index byte is consumed before the skip is tested, so it never prints as text. A
            // value in the skipped branch is neither checked nor added.
            const auto n = static_cast<std::size_t>(message[++i] - '0');
            if (skipping)
                continue;
            flush();
            if (c == argumentCode) {
                if (n >= arguments.size())
                    throw std::out_of_range(std::string(catalogue.domain) + "'s message " +
                                            std::to_string(index) + " was given too few values");
                PrintItem item = arguments[n]->item();
                // An Arg is made without knowing the language, so the mark is set here, on a copy
                // of its item.
                item.decimalMark = language.decimalMark;
                line.push_back(std::move(item));
            } else {
                needPerson();
                // A person word is the core's message of that name, a select on sex alone.
                PrintList word =
                    expand(coretexts::catalogue, static_cast<int>(n), language, person, {});
                // The word's items are flattened to one text item. It is expanded with no
                // arguments, so a core message with a value placeholder would throw here.
                line.push_back(text(plainText(word)));
            }
        } else if (!skipping) {
            run += c;
        }
    }
    // Literal text after the last placeholder is still waiting in the run.
    flush();
    return line;
}

PrintList at(int column, const PrintList& line)
{
    return joined({columnStop(column)}, line);
}

PrintList numbered(int question, const Language& language, const PrintList& line)
{
    // The number is a label, not a figure of the case: one text item, as the line had it.
    const PrintList label =
        say(coretexts::QuestionNumber{.number = std::to_string(question)}, language);
    return joined({text(plainText(label))}, at(5, line));
}
