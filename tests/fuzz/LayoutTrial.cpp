#include "LayoutTrial.h"

#include "EReadError.h"
#include "FormGeometry.h"
#include "LayoutBinder.h"
#include "LayoutReader.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TProbeForm.h"

#include <algorithm>
#include <charconv>

LayoutTrial TryLayout(std::string_view text)
{
    TProbeForm form(nullptr);
    try {
        ApplyLayout(form, form.ClassInfo(), ReadLayout(text, kTrialResource), kTrialResource);
    } catch (const EReadError& error) {
        return {false, error.Message()};
    }
    // What a window makes of the bound menu next: captions with access keys, and the commands.
    if (form.Menu) {
        form.Menu->DisplayCaptions();
        for (TMenuItem* item : form.Menu->Items) item->Click();
    }
    // And where a window puts it, at the scales displays have, inside a frame a manager may give.
    for (const double scale : {1.0, 1.25, 1.5, 2.0, 4.0}) {
        ClientArea(OuterFrame(form, scale), {8, 41, 8, 8});
    }
    return {true, {}};
}

bool NamesResourceAndLine(const std::string& refusal, std::string_view text)
{
    const std::string prefix = std::string("Error reading ") + kTrialResource + ", line ";
    if (refusal.compare(0, prefix.size(), prefix) != 0) return false;
    const char* digits = refusal.data() + prefix.size();
    const char* end = refusal.data() + refusal.size();
    long line = 0;
    const auto [after, error] = std::from_chars(digits, end, line);
    if (error != std::errc() || digits[0] == '0') return false;
    // Counted as the reader counts them: a final line break ends the last line, it starts none.
    const long lines = std::count(text.begin(), text.end(), '\n') + (text.empty() || text.back() != '\n');
    const std::string_view rest(after, static_cast<std::size_t>(end - after));
    return line <= lines && rest.size() > 2 && rest.substr(0, 2) == ": ";
}
