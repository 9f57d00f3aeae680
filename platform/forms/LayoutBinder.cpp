#include "LayoutBinder.h"

#include "EReadError.h"
#include "TForm.h"
#include "TFormClass.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TSaveDialog.h"

#include <functional>
#include <limits>
#include <map>

namespace {

// Work left for when every object has been made: references to objects further down the text.
using Fixup = std::function<void()>;

class Binder {
public:
    Binder(TForm& form, const TFormClass& formClass, const std::string& resource)
        : form_(form), class_(formClass), resource_(resource) {}

    void Apply(const LayoutObject& root)
    {
        if (root.className != class_.name) {
            Fail(root.line, "the layout is for class " + root.className + ", not " + class_.name);
        }
        form_.Name = root.name;
        for (const LayoutProperty& property : root.properties) FormProperty(property);
        for (const LayoutObject& child : root.children) {
            if (child.className == "TMainMenu") {
                MainMenu(child);
            } else if (child.className == "TSaveDialog") {
                SaveDialog(child);
            } else if (child.className == "TMenuItem") {
                Fail(child.line, "a TMenuItem belongs inside a TMainMenu");
            } else {
                UnknownClass(child);
            }
        }
        for (const Fixup& fixup : fixups_) fixup();
        for (const TFormClass::Field& field : class_.fields) {
            if (!components_.count(field.name)) Fail(root.line, "no object for the field " + field.name);
        }
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const { throw EReadError::At(resource_, line, what); }

    [[noreturn]] void UnknownClass(const LayoutObject& object) const
    {
        Fail(object.line, "unknown class " + object.className);
    }

    [[noreturn]] void UnknownProperty(const LayoutProperty& property, const char* className) const
    {
        Fail(property.line, "unknown property " + property.name + " of " + className);
    }

    // Names the component, and stores it in the form's published field of that name.
    template <class T>
    T& Make(const LayoutObject& object)
    {
        if (components_.count(object.name) || object.name == form_.Name) {
            Fail(object.line, "the name " + object.name + " is used twice");
        }
        T& component = form_.Make<T>();
        component.Name = object.name;
        components_[object.name] = &component;
        for (const TFormClass::Field& field : class_.fields) {
            if (field.name != object.name) continue;
            if (!field.store(form_, component)) {
                Fail(object.line, "the field " + field.name + " of " + class_.name + " cannot hold a " + object.className);
            }
            return component;
        }
        Fail(object.line, class_.name + " has no field " + object.name);
    }

    void NoChildren(const LayoutObject& object) const
    {
        if (!object.children.empty()) Fail(object.children.front().line, object.className + " holds no objects");
    }

    int Integer(const LayoutProperty& property, std::int64_t lowest = std::numeric_limits<int>::min(),
                std::int64_t highest = std::numeric_limits<int>::max()) const
    {
        const auto* value = std::get_if<std::int64_t>(&property.value);
        if (!value) Fail(property.line, property.name + " takes a number");
        if (*value < lowest || *value > highest) {
            Fail(property.line, property.name + " must lie between " + std::to_string(lowest) + " and " +
                                    std::to_string(highest));
        }
        return static_cast<int>(*value);
    }

    const std::string& String(const LayoutProperty& property) const
    {
        const auto* value = std::get_if<std::string>(&property.value);
        if (!value) Fail(property.line, property.name + " takes a 'string'");
        return *value;
    }

    const std::string& Identifier(const LayoutProperty& property) const
    {
        const auto* value = std::get_if<LayoutIdentifier>(&property.value);
        if (!value) Fail(property.line, property.name + " takes a name");
        return value->name;
    }

    // One of the named values, or a number in range where `lowest` <= `highest`.
    template <class T>
    T Named(const LayoutProperty& property, const std::map<std::string, T>& names) const
    {
        const std::string& name = Identifier(property);
        const auto found = names.find(name);
        if (found == names.end()) Fail(property.line, "unknown value " + name + " for " + property.name);
        return found->second;
    }

    bool Boolean(const LayoutProperty& property) const
    {
        return Named<bool>(property, {{"False", false}, {"True", true}});
    }

    TColor Color(const LayoutProperty& property) const
    {
        if (std::holds_alternative<std::int64_t>(property.value)) {
            const auto rgb = static_cast<std::uint32_t>(Integer(property, 0, 0xFFFFFF));
            return TColor::Rgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        }
        return Named<TColor>(property, {{"clBtnFace", clBtnFace},
                                        {"clWindowText", clWindowText},
                                        {"clWindow", clWindow},
                                        {"clBlack", clBlack},
                                        {"clWhite", clWhite}});
    }

    // A design-time position: kept in the text for the designer, no effect at run time.
    bool DesignPosition(const LayoutProperty& property) const
    {
        if (property.name != "Left" && property.name != "Top") return false;
        Integer(property);
        return true;
    }

    void FormProperty(const LayoutProperty& p)
    {
        TForm& f = form_;
        if (p.name == "Left") {
            f.Left = Integer(p);
        } else if (p.name == "Top") {
            f.Top = Integer(p);
        } else if (p.name == "Width") {
            f.Width = Integer(p, 0);
        } else if (p.name == "Height") {
            f.Height = Integer(p, 0);
        } else if (p.name == "Caption") {
            f.Caption = String(p);
        } else if (p.name == "Color") {
            f.Color = Color(p);
        } else if (p.name == "Font.Charset") {
            f.Font.Charset = std::holds_alternative<std::int64_t>(p.value)
                                 ? static_cast<std::uint8_t>(Integer(p, 0, 255))
                                 : Named<std::uint8_t>(p, {{"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1},
                                                           {"SYMBOL_CHARSET", 2}, {"OEM_CHARSET", 255}});
        } else if (p.name == "Font.Color") {
            f.Font.Color = Color(p);
        } else if (p.name == "Font.Height") {
            f.Font.Height = Integer(p, -1000, 1000);
        } else if (p.name == "Font.Name") {
            f.Font.Name = String(p);
        } else if (p.name == "Font.Style") {
            f.Font.Style = FontStyle(p);
        } else if (p.name == "Menu") {
            const std::string menu = Identifier(p);
            fixups_.push_back([this, menu, line = p.line] {
                const auto found = components_.find(menu);
                auto* mainMenu = found == components_.end() ? nullptr : dynamic_cast<TMainMenu*>(found->second);
                if (!mainMenu) Fail(line, "Menu names " + menu + ", which is no TMainMenu of this form");
                form_.Menu = mainMenu;
            });
        } else if (p.name == "OldCreateOrder") {
            f.OldCreateOrder = Boolean(p);
        } else if (p.name == "PixelsPerInch") {
            f.PixelsPerInch = Integer(p, 1, 10000);
        } else if (p.name == "TextHeight") {
            f.TextHeight = Integer(p, 0, 10000);
        } else {
            UnknownProperty(p, "TForm");
        }
    }

    std::uint8_t FontStyle(const LayoutProperty& property) const
    {
        const auto* set = std::get_if<LayoutSet>(&property.value);
        if (!set) Fail(property.line, property.name + " takes a [set]");
        static const std::map<std::string, std::uint8_t> styles{
            {"fsBold", TFont::fsBold}, {"fsItalic", TFont::fsItalic},
            {"fsUnderline", TFont::fsUnderline}, {"fsStrikeOut", TFont::fsStrikeOut}};
        std::uint8_t style = 0;
        for (const std::string& member : set->members) {
            const auto found = styles.find(member);
            if (found == styles.end()) Fail(property.line, "unknown value " + member + " for " + property.name);
            style |= found->second;
        }
        return style;
    }

    void MainMenu(const LayoutObject& object)
    {
        auto& menu = Make<TMainMenu>(object);
        for (const LayoutProperty& p : object.properties) {
            if (DesignPosition(p)) continue;
            if (p.name == "AutoHotkeys") {
                menu.AutoHotkeys = Named<TMainMenu::TAutoHotkeys>(
                    p, {{"maAutomatic", TMainMenu::TAutoHotkeys::maAutomatic},
                        {"maManual", TMainMenu::TAutoHotkeys::maManual}});
            } else {
                UnknownProperty(p, "TMainMenu");
            }
        }
        for (const LayoutObject& child : object.children) {
            if (child.className != "TMenuItem") {
                if (child.className == "TMainMenu" || child.className == "TSaveDialog") {
                    Fail(child.line, "a TMainMenu holds only TMenuItem objects");
                }
                UnknownClass(child);
            }
            menu.Items.push_back(&MenuItem(child));
        }
    }

    TMenuItem& MenuItem(const LayoutObject& object)
    {
        auto& item = Make<TMenuItem>(object);
        for (const LayoutProperty& p : object.properties) {
            if (p.name == "Caption") {
                item.Caption = String(p);
            } else if (p.name == "OnClick") {
                item.OnClick = Handler(p);
            } else {
                UnknownProperty(p, "TMenuItem");
            }
        }
        NoChildren(object);
        return item;
    }

    TNotifyEvent Handler(const LayoutProperty& property) const
    {
        const std::string& name = Identifier(property);
        for (const TFormClass::Handler& handler : class_.handlers) {
            if (handler.name == name) return handler.bind(form_);
        }
        Fail(property.line, class_.name + " has no handler " + name);
    }

    void SaveDialog(const LayoutObject& object)
    {
        Make<TSaveDialog>(object);
        for (const LayoutProperty& p : object.properties) {
            if (!DesignPosition(p)) UnknownProperty(p, "TSaveDialog");
        }
        NoChildren(object);
    }

    TForm& form_;
    const TFormClass& class_;
    const std::string& resource_;
    std::map<std::string, TComponent*> components_;
    std::vector<Fixup> fixups_;
};

}  // namespace

void ApplyLayout(TForm& form, const TFormClass& formClass, const LayoutObject& root, const std::string& resource)
{
    Binder(form, formClass, resource).Apply(root);
}
