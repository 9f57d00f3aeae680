#include "LayoutBinder.h"

#include "EReadError.h"
#include "FormGeometry.h"
#include "TForm.h"
#include "TFormClass.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TSaveDialog.h"

#include <functional>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

namespace {

// Declared ahead because the setter and maker signatures below name it.
class Binder;

// What the layout can make of one class: a setter for each of its properties, the classes that
// may stand inside it, and how it takes one of them in. A new component is one more of these and
// one entry in the list of its holder.
struct ComponentClass {
    using Setter = std::function<void(Binder&, TComponent&, const LayoutProperty&)>;

    // The views in this struct point at string literals, which outlast the table; a name put
    // together at run time would leave them dangling.
    std::string_view name;
    std::map<std::string_view, Setter> properties;
    // Empty means that the class takes no children, and Placed then refuses each one.
    std::vector<std::string_view> holds;
    // Makes the component, owned by the form; empty for the form itself, which the layout sets.
    std::function<TComponent&(Binder&, const LayoutObject&)> make;
    // Attaches a finished child to its holder; left empty where being made by the form is enough.
    std::function<void(TComponent& holder, TComponent& held)> take;
};

// Adapts a setter for a concrete class to the common signature. The cast is unchecked: it holds
// because Bind passes a component only to the setters of its own table entry. T is named
// explicitly at each use, so a lambda converts to the plain function pointer, which means it
// cannot capture anything.
template <class T>
ComponentClass::Setter Set(void (*set)(Binder&, T&, const LayoutProperty&))
{
    return [set](Binder& binder, TComponent& component, const LayoutProperty& property) {
        set(binder, static_cast<T&>(component), property);
    };
}

// Binder looks classes up in the table, and the table's entries call Binder, so both functions are
// declared before either is defined.
const std::map<std::string_view, ComponentClass>& Classes();
const ComponentClass* Find(std::string_view name);

class Binder {
public:
    // Only references are kept, so the form, its class and the resource name must outlive the
    // binder.
    Binder(TForm& form, const TFormClass& formClass, const std::string& resource)
        : form_(form), class_(formClass), resource_(resource) {}

    void Apply(const LayoutObject& root)
    {
        // Checked before anything is changed, so a layout for another form leaves this one
        // untouched.
        if (root.className != class_.name) {
            Fail(root.line, "the layout is for class " + root.className + ", not " + class_.name);
        }
        // Set before the children are made, because Make also refuses a component that bears the
        // form's own name.
        form_.Name = root.name;
        // The root goes straight to Bind: the form exists already, so it is neither placed nor
        // made. The entry is looked up as "TForm" whatever the form's own class is called.
        Bind(*Find("TForm"), form_, root);
        // Must follow Bind. The form's Menu property, for one, is read before any child is made,
        // so the menu it names cannot be found until now.
        for (const std::function<void()>& fixup : fixups_) fixup();
        // Make refuses an object without a field; this is the other direction, a field without an
        // object.
        for (const TFormClass::Field& field : class_.fields) {
            if (!components_.count(field.name)) Fail(root.line, "no object for the field " + field.name);
        }
    }

    [[noreturn]] void Fail(int line, const std::string& what) const { throw EReadError::At(resource_, line, what); }

    // Names the component, and stores it in the form's published field of that name.
    template <class T>
    T& Make(const LayoutObject& object)
    {
        if (components_.count(object.name) || object.name == form_.Name) {
            Fail(object.line, "the name " + object.name + " is used twice");
        }
        T& component = form_.Make<T>();
        component.Name = object.name;
        // Registered under its name for three later uses: the check for duplicates, the references
        // in fixups_ and the final check of the fields.
        components_[object.name] = &component;
        for (const TFormClass::Field& field : class_.fields) {
            if (field.name != object.name) continue;
            // store reports false when the field is of a type that cannot take this component.
            if (!field.store(form_, component)) {
                Fail(object.line, "the field " + field.name + " of " + class_.name + " cannot hold a " + object.className);
            }
            return component;
        }
        // Fail never returns, so no return statement is needed on this path.
        Fail(object.line, class_.name + " has no field " + object.name);
    }

    // The default bounds are those of int, which keeps the final cast from losing digits as long
    // as callers only narrow them. Width passes 0 as the lowest value, so -1 fails with "Width
    // must lie between 0 and 2147483647".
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

    // One of the named values.
    template <class T>
    T Named(const LayoutProperty& property, const std::map<std::string, T>& names) const
    {
        // The lookup is exact, including case: for a Boolean, "True" is known and "true" is an
        // error.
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
            // The lowest byte is passed first: 255 (0xFF) gives Rgb(255, 0, 0) and 16711680
            // (0xFF0000) gives Rgb(0, 0, 255).
            return TColor::Rgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        }
        return Named<TColor>(property, {{"clBtnFace", clBtnFace},
                                        {"clWindowText", clWindowText},
                                        {"clWindow", clWindow},
                                        {"clBlack", clBlack},
                                        {"clWhite", clWhite}});
    }

    std::uint8_t FontStyle(const LayoutProperty& property) const
    {
        const auto* set = std::get_if<LayoutSet>(&property.value);
        if (!set) Fail(property.line, property.name + " takes a [set]");
        static const std::map<std::string, std::uint8_t> styles{
            {"fsBold", TFont::fsBold}, {"fsItalic", TFont::fsItalic},
            {"fsUnderline", TFont::fsUnderline}, {"fsStrikeOut", TFont::fsStrikeOut}};
        // Members are joined with OR, so an empty set gives 0 and a repeated member changes
        // nothing.
        std::uint8_t style = 0;
        for (const std::string& member : set->members) {
            const auto found = styles.find(member);
            if (found == styles.end()) Fail(property.line, "unknown value " + member + " for " + property.name);
            style |= found->second;
        }
        return style;
    }

    TNotifyEvent Handler(const LayoutProperty& property) const
    {
        const std::string& name = Identifier(property);
        for (const TFormClass::Handler& handler : class_.handlers) {
            // Bound to this form, so the event runs the handler on the form being filled.
            if (handler.name == name) return handler.bind(form_);
        }
        Fail(property.line, class_.name + " has no handler " + name);
    }

    // Work left for when every object has been made: a reference to an object further down.
    template <class T>
    void Refer(const LayoutProperty& property, std::string_view className, std::function<void(T*)> store)
    {
        // The identifier is read now, so a value of the wrong kind fails at once; only the lookup
        // is put off. The line and property name are copied along for the message, and capturing
        // this is sound because Apply runs the fixups while the binder is alive.
        fixups_.push_back([this, name = Identifier(property), line = property.line, propertyName = property.name,
                           className = std::string(className), store = std::move(store)] {
            const auto found = components_.find(name);
            // An unknown name and a component of another class both end as null here and share one
            // message.
            auto* component = found == components_.end() ? nullptr : dynamic_cast<T*>(found->second);
            if (!component) {
                Fail(line, propertyName + " names " + name + ", which is no " + className + " of this form");
            }
            store(component);
        });
    }

private:
    // Sets the object's properties, then makes what stands inside it.
    void Bind(const ComponentClass& type, TComponent& component, const LayoutObject& object)
    {
        // Properties are applied in the order of the layout, and each must have a setter in the
        // table.
        for (const LayoutProperty& property : object.properties) {
            const auto setter = type.properties.find(property.name);
            if (setter == type.properties.end()) {
                Fail(property.line, "unknown property " + property.name + " of " + std::string(type.name));
            }
            setter->second(*this, component, property);
        }
        for (const LayoutObject& child : object.children) {
            const ComponentClass& childType = Placed(type, child);
            TComponent& made = childType.make(*this, child);
            // The child is complete, with its own properties and children, before its holder takes
            // it in: a menu item already has its Caption when it joins the menu's Items.
            Bind(childType, made, child);
            if (type.take) type.take(component, made);
        }
    }

    // The class of an object inside one of `holder`'s class, if it may stand there.
    const ComponentClass& Placed(const ComponentClass& holder, const LayoutObject& object) const
    {
        const std::string holderName(holder.name);
        if (holder.holds.empty()) Fail(object.line, holderName + " holds no objects");
        const ComponentClass* type = Find(object.className);
        // An entry without a maker is the form's, so a TForm nested inside another object is
        // reported as unknown too.
        if (!type || !type->make) Fail(object.line, "unknown class " + object.className);
        for (std::string_view held : holder.holds) {
            if (held == object.className) return *type;
        }
        // From here on the object is misplaced, and the rest only picks the most helpful message.
        // A TSaveDialog inside a TMainMenu gives "a TMainMenu holds only TMenuItem objects".
        if (holder.holds.size() == 1) {
            Fail(object.line, "a " + holderName + " holds only " + std::string(holder.holds.front()) + " objects");
        }
        // Looks for a class that would hold the object: a TMenuItem directly on the form gives "a
        // TMenuItem belongs inside a TMainMenu".
        for (const auto& [name, home] : Classes()) {
            for (std::string_view held : home.holds) {
                if (held == object.className) {
                    Fail(object.line, "a " + object.className + " belongs inside a " + std::string(name));
                }
            }
        }
        Fail(object.line, "unknown class " + object.className);
    }

    TForm& form_;
    const TFormClass& class_;
    const std::string& resource_;
    // Looks components up by name without owning them; the form made them.
    std::map<std::string, TComponent*> components_;
    std::vector<std::function<void()>> fixups_;
};

// Left and Top of a component that shows nothing of its own: where the designer drew its icon,
// kept in the text and of no effect at run time.
void DesignPosition(Binder& binder, TComponent&, const LayoutProperty& property) { binder.Integer(property); }

// Wraps the member template as a plain function, which is the shape the table's make entry needs.
template <class T>
TComponent& MakeAs(Binder& binder, const LayoutObject& object)
{
    return binder.Make<T>(object);
}

const std::map<std::string_view, ComponentClass>& Classes()
{
    static const std::map<std::string_view, ComponentClass> classes = [] {
        std::map<std::string_view, ComponentClass> all;
        auto add = [&all](ComponentClass type) { all.emplace(type.name, std::move(type)); };
        using P = const LayoutProperty&;

        // A translated module is outside input: its geometry has to be one the window system can
        // take, and its pixels per inch one a display has.
        constexpr int reach = kDisplayCoordinateLimit;
        add({"TForm",
             {
                 {"Left", Set<TForm>([](Binder& b, TForm& f, P p) { f.Left = b.Integer(p, -reach, reach); })},
                 {"Top", Set<TForm>([](Binder& b, TForm& f, P p) { f.Top = b.Integer(p, -reach, reach); })},
                 {"Width", Set<TForm>([](Binder& b, TForm& f, P p) { f.Width = b.Integer(p, 0, reach); })},
                 {"Height", Set<TForm>([](Binder& b, TForm& f, P p) { f.Height = b.Integer(p, 0, reach); })},
                 {"Caption", Set<TForm>([](Binder& b, TForm& f, P p) { f.Caption = b.String(p); })},
                 {"Color", Set<TForm>([](Binder& b, TForm& f, P p) { f.Color = b.Color(p); })},
                 {"Font.Charset", Set<TForm>([](Binder& b, TForm& f, P p) {
                      f.Font.Charset = std::holds_alternative<std::int64_t>(p.value)
                                           ? static_cast<std::uint8_t>(b.Integer(p, 0, 255))
                                           : b.Named<std::uint8_t>(p, {{"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1},
                                                                       {"SYMBOL_CHARSET", 2}, {"OEM_CHARSET", 255}});
                  })},
                 {"Font.Color", Set<TForm>([](Binder& b, TForm& f, P p) { f.Font.Color = b.Color(p); })},
                 {"Font.Height", Set<TForm>([](Binder& b, TForm& f, P p) { f.Font.Height = b.Integer(p, -1000, 1000); })},
                 {"Font.Name", Set<TForm>([](Binder& b, TForm& f, P p) { f.Font.Name = b.String(p); })},
                 {"Font.Style", Set<TForm>([](Binder& b, TForm& f, P p) { f.Font.Style = b.FontStyle(p); })},
                 {"Menu", Set<TForm>([](Binder& b, TForm& f, P p) {
                      b.Refer<TMainMenu>(p, "TMainMenu", [&f](TMainMenu* menu) { f.Menu = menu; });
                  })},
                 {"OldCreateOrder", Set<TForm>([](Binder& b, TForm& f, P p) { f.OldCreateOrder = b.Boolean(p); })},
                 {"PixelsPerInch", Set<TForm>([](Binder& b, TForm& f, P p) { f.PixelsPerInch = b.Integer(p, 48, 960); })},
                 {"TextHeight", Set<TForm>([](Binder& b, TForm& f, P p) { f.TextHeight = b.Integer(p, 0, 10000); })},
             },
             {"TMainMenu", "TSaveDialog"},
             {},
             {}});

        add({"TMainMenu",
             {
                 {"Left", DesignPosition},
                 {"Top", DesignPosition},
                 {"AutoHotkeys", Set<TMainMenu>([](Binder& b, TMainMenu& menu, P p) {
                      menu.AutoHotkeys = b.Named<TMainMenu::TAutoHotkeys>(
                          p, {{"maAutomatic", TMainMenu::TAutoHotkeys::maAutomatic},
                              {"maManual", TMainMenu::TAutoHotkeys::maManual}});
                  })},
             },
             {"TMenuItem"},
             MakeAs<TMainMenu>,
             [](TComponent& menu, TComponent& item) {
                 static_cast<TMainMenu&>(menu).Items.push_back(&static_cast<TMenuItem&>(item));
             }});

        add({"TMenuItem",
             {
                 {"Caption", Set<TMenuItem>([](Binder& b, TMenuItem& item, P p) { item.Caption = b.String(p); })},
                 {"OnClick", Set<TMenuItem>([](Binder& b, TMenuItem& item, P p) { item.OnClick = b.Handler(p); })},
             },
             {},
             MakeAs<TMenuItem>,
             {}});

        add({"TSaveDialog", {{"Left", DesignPosition}, {"Top", DesignPosition}}, {}, MakeAs<TSaveDialog>, {}});
        return all;
    }();
    return classes;
}

// Returns null for an unknown class, which Placed turns into an error with the object's line.
const ComponentClass* Find(std::string_view name)
{
    const auto found = Classes().find(name);
    return found == Classes().end() ? nullptr : &found->second;
}

}  // namespace

void ApplyLayout(TForm& form, const TFormClass& formClass, const LayoutObject& root, const std::string& resource)
{
    // The temporary binder lives until Apply has returned, which covers the fixups that point back
    // to it.
    Binder(form, formClass, resource).Apply(root);
}
