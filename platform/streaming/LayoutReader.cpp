/*
 * Reads a window layout line by line into a tree of objects. Each line gets a cursor that picks
 * names and values out of it and raises errors with the resource and line number. A stack holds
 * the objects still open: "object" pushes one, "end" pops one, and any other line sets a property
 * on the innermost. Reading succeeds only if exactly one outermost object was opened and closed.
 */
#include "LayoutReader.h"

#include "EReadError.h"

#include <charconv>
#include <memory>
#include <unordered_map>

namespace {

bool IsIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The reader's position within one line.
class LineCursor {
public:
    LineCursor(std::string_view text, std::string_view resource, int line)
        : text_(text), resource_(resource), line_(line) {}

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw EReadError::At(resource_, line_, what);
    }

    void SkipBlanks()
    {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    }
    bool AtEnd() const { return pos_ == text_.size(); }
    // The null character at the end matches none of the characters looked for, so callers can peek
    // without testing for the end first.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    void Expect(char c, const char* what)
    {
        SkipBlanks();
        if (Peek() != c) Fail(std::string("expected ") + what);
        ++pos_;
    }

    void ExpectEnd()
    {
        SkipBlanks();
        if (!AtEnd()) Fail("unexpected text \"" + std::string(text_.substr(pos_)) + "\"");
    }

    // A name, with dots between its parts when `dotted`.
    std::string Identifier(const char* what, bool dotted = false)
    {
        SkipBlanks();
        const std::size_t start = pos_;
        // Each round reads one part, so "Font.Height" takes two. The final ++pos_ steps over the
        // dot and is never zero, and a name ending in a dot fails on the next round.
        do {
            if (!IsIdentifierStart(Peek())) Fail(std::string("expected ") + what);
            while (IsIdentifierPart(Peek())) ++pos_;
        } while (dotted && Peek() == '.' && ++pos_);
        return std::string(text_.substr(start, pos_ - start));
    }

    LayoutValue Value()
    {
        // The first character alone decides the kind of value; a bare word such as True becomes an
        // identifier.
        SkipBlanks();
        const char c = Peek();
        if (c == '\'') return String();
        if (c == '[') return Set();
        if (c == '-' || c == '+' || (c >= '0' && c <= '9')) return Integer();
        if (IsIdentifierStart(c)) return LayoutIdentifier{Identifier("a value")};
        Fail("expected a value");
    }

private:
    std::int64_t Integer()
    {
        const std::size_t start = pos_;
        if (Peek() == '+') {
            ++pos_;  // from_chars takes a minus sign only, so it would take "+-5" for -5
            if (Peek() == '-') Fail("malformed number \"" + std::string(text_.substr(start)) + "\"");
        }
        std::int64_t value = 0;
        const char* first = text_.data() + pos_;
        const char* last = text_.data() + text_.size();
        const auto [end, error] = std::from_chars(first, last, value);
        if (error == std::errc::result_out_of_range) Fail("number out of range");
        // A number must not run into a word: "12ab" is refused here, while "12 ab" stops after 12
        // and is left to ExpectEnd.
        if (error != std::errc() || (end < last && IsIdentifierPart(*end))) {
            Fail("malformed number \"" + std::string(text_.substr(start)) + "\"");
        }
        pos_ += static_cast<std::size_t>(end - first);
        return value;
    }

    std::string String()
    {
        std::string value;
        ++pos_;
        for (;;) {
            if (AtEnd()) Fail("unterminated string");
            const char c = text_[pos_++];
            // A doubled quote stands for one, so 'it''s' reads as it's; a single quote ends the
            // string.
            if (c == '\'') {
                if (Peek() != '\'') return value;
                ++pos_;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                Fail("control character inside a string");
            }
            value += c;
        }
    }

    LayoutSet Set()
    {
        LayoutSet set;
        ++pos_;
        SkipBlanks();
        if (Peek() == ']') {
            ++pos_;
            return set;
        }
        for (;;) {
            // A name must follow each comma, so "[a, b]" is read and "[a,]" fails; only "[]" may
            // be without members.
            set.members.push_back(Identifier("a set member"));
            SkipBlanks();
            if (Peek() == ']') {
                ++pos_;
                return set;
            }
            Expect(',', "\",\" or \"]\"");
        }
    }

    std::string_view text_;
    std::string_view resource_;
    int line_;
    std::size_t pos_ = 0;
};

// The character after the word must not continue it, so a property called "endpoint" is not taken
// for "end".
bool StartsWithWord(std::string_view line, std::string_view word)
{
    return line.substr(0, word.size()) == word && (line.size() == word.size() || !IsIdentifierPart(line[word.size()]));
}

}  // namespace

LayoutObject ReadLayout(std::string_view text, std::string_view resourceName)
{
    // An object whose "end" is still to come, and the lines its properties were set on, looked
    // up by name: a layout of many properties is read in time proportional to its length.
    struct OpenObject {
        // Points into the parent's children. That list grows only while the parent is innermost,
        // when none of its children is open, so no pointer on the stack is left dangling.
        LayoutObject* object;
        std::unordered_map<std::string, int> propertyLines;
    };
    // Stays null until the first object; set while the stack is empty, it means the layout is
    // complete.
    std::unique_ptr<LayoutObject> root;
    std::vector<OpenObject> open;  // innermost last
    int line = 0;

    while (!text.empty() || line == 0) {
        const std::size_t newline = text.find('\n');
        std::string_view content = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        ++line;
        // Files with Windows line ends leave a carriage return here, which would otherwise count
        // as unexpected text.
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        while (!content.empty() && IsBlank(content.front())) content.remove_prefix(1);

        LineCursor cursor(content, resourceName, line);
        cursor.SkipBlanks();
        if (cursor.AtEnd()) continue;
        // This also refuses a second outermost object.
        if (root && open.empty()) cursor.Fail("text after the end of the layout");

        if (StartsWithWord(content, "object")) {
            LineCursor rest(content.substr(6), resourceName, line);
            LayoutObject object;
            object.line = line;
            object.name = rest.Identifier("an object name");
            rest.Expect(':', "\":\" after the object name");
            object.className = rest.Identifier("a class name");
            rest.ExpectEnd();
            // Tested before the push, so the stack never holds more than kMaxLayoutDepth objects.
            if (open.size() >= kMaxLayoutDepth) cursor.Fail("objects nested too deeply");
            if (open.empty()) {
                root = std::make_unique<LayoutObject>(std::move(object));
                open.push_back({root.get(), {}});
            } else {
                std::vector<LayoutObject>& siblings = open.back().object->children;
                siblings.push_back(std::move(object));
                open.push_back({&siblings.back(), {}});
            }
        } else if (StartsWithWord(content, "end")) {
            LineCursor rest(content.substr(3), resourceName, line);
            rest.ExpectEnd();
            if (open.empty()) cursor.Fail("\"end\" without an object");
            open.pop_back();
        } else {
            if (open.empty()) cursor.Fail("expected \"object\"");
            LayoutProperty property;
            property.line = line;
            property.name = cursor.Identifier("a property name", true);
            cursor.Expect('=', "\"=\" after the property name");
            property.value = cursor.Value();
            cursor.ExpectEnd();
            // On a repeated name, try_emplace keeps the first entry, whose line goes into the
            // message. Names are compared exactly, letter case included.
            const auto [earlier, first] = open.back().propertyLines.try_emplace(property.name, line);
            if (!first) {
                cursor.Fail("property " + property.name + " is set twice (first on line " +
                            std::to_string(earlier->second) + ")");
            }
            open.back().object->properties.push_back(std::move(property));
        }
    }

    // The cursor here has no text and serves only to raise the error with the last line's number.
    if (!root) LineCursor({}, resourceName, line).Fail("the layout holds no object");
    // The innermost open object is the one named, with the line it began on.
    if (!open.empty()) {
        LineCursor({}, resourceName, line)
            .Fail("object " + open.back().object->name + " (line " + std::to_string(open.back().object->line) +
                  ") has no \"end\"");
    }
    return std::move(*root);
}
