// Every translated resource module the build makes, as the program would load it: its layout
// binds to the main window's form, the menu command is translated and keeps an access key, the
// caption stays the product's name, every message of the file step is translated, and nothing
// but captions differs from the executable's own layout, so that geometry has one home.

#include "uFormMain.h"

#include "IoErrorMessages.h"
#include "LayoutBinder.h"
#include "LayoutReader.h"
#include "Resources.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TranslatedResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace {

// The modules beside the program, by language.
std::map<std::string, std::string> ShippedModules()
{
    std::map<std::string, std::string> modules;
    const std::string prefix = std::string(QUORVEL_PROGRAM_NAME) + ".";
    for (const auto& entry : std::filesystem::directory_iterator(QUORVEL_PROGRAM_DIR)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || name.ends_with(".exe")) continue;
        modules[name.substr(prefix.size())] = entry.path().string();
    }
    return modules;
}

const std::vector<std::int32_t> kTableCodes = {2, 3, 4, 5, 100, 101, 106};

TEST(ShippedTranslations, EachBindsTheMainWindowAndTranslatesEveryMessage)
{
    std::vector<std::string> english;
    for (std::int32_t code : kTableCodes) english.push_back(IoErrorMessage({code, code}));
    const std::string englishFallback = IoErrorMessage({32, 0});

    const auto modules = ShippedModules();
    ASSERT_TRUE(modules.count("de") && modules.count("fr")) << "German and French are shipped";
    for (const auto& [language, path] : modules) {
        SCOPED_TRACE(path);
        std::unique_ptr<ResourceModule> module = OpenResourceModule(path, language);
        ASSERT_TRUE(module);
        const std::optional<std::string> layout = module->Text("TFORM1");
        ASSERT_TRUE(layout);
        TForm1 form(nullptr);
        ApplyLayout(form, form.ClassInfo(), ReadLayout(*layout, "TFORM1"), "TFORM1");
        EXPECT_EQ(form.Caption, "Quorvel IDE v1.0");
        ASSERT_NE(form.s1, nullptr);
        EXPECT_NE(form.s1->Caption, "Save");
        const std::string shown = form.MainMenu1->DisplayCaptions().at(0);
        EXPECT_NE(shown.find('&'), std::string::npos) << shown;
        const std::map<std::string, std::string> expected = {{"de", "&Speichern"}, {"fr", "&Enregistrer"}};
        if (expected.count(language)) {
            EXPECT_EQ(shown, expected.at(language));
        }

        ResourceModule::Use(std::move(module));
        for (std::size_t i = 0; i < kTableCodes.size(); ++i) {
            const std::string message = IoErrorMessage({kTableCodes[i], kTableCodes[i]});
            EXPECT_NE(message, english[i]);
            EXPECT_FALSE(message.empty());
        }
        const std::string fallback = IoErrorMessage({32, 0});
        EXPECT_NE(fallback, englishFallback);
        EXPECT_NE(fallback.find("32"), std::string::npos) << fallback;
        ResourceModule::Use(nullptr);
    }
}

// The layout's lines, with each caption's text left out.
std::vector<std::string> WithoutCaptions(std::string_view layout)
{
    std::vector<std::string> lines;
    std::istringstream in{std::string(layout)};
    for (std::string line; std::getline(in, line);) {
        const std::size_t caption = line.find("Caption = ");
        lines.push_back(caption == std::string::npos ? line : line.substr(0, caption + 9));
    }
    return lines;
}

TEST(ShippedTranslations, DifferFromTheExecutablesLayoutInCaptionsAlone)
{
    const std::vector<std::string> base = WithoutCaptions(ResourceData("TFORM1"));
    for (const auto& [language, path] : ShippedModules()) {
        SCOPED_TRACE(path);
        std::unique_ptr<ResourceModule> module = OpenResourceModule(path, language);
        ASSERT_TRUE(module);
        const std::optional<std::string> layout = module->Text("TFORM1");
        ASSERT_TRUE(layout);
        EXPECT_EQ(WithoutCaptions(*layout), base);
    }
}

}  // namespace
