/*
 * Resolves what a document says by name: colors, sprites, operations, and references to other
 * objects. Colors, sprites and argument forms are checked as soon as a setter hands them over,
 * while anything that needs another object is queued as a closure and run by Finish when the tree
 * is complete. Actions are compiled then into closures that carry their checked target and
 * arguments, leaving only the control's value to be checked when they fire. Queued closures keep
 * raw object pointers, so the objects and the scope must outlive Finish.
 */
#include "platform/document/DocumentScope.hpp"

#include <cctype>

#include "platform/assets/Assets.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/document/ComponentTypes.hpp"
#include "platform/document/SceneDocument.hpp"

namespace rr {
namespace {

constexpr const char* kSpriteBook = "ui/sprites.json";
constexpr const char* kObjectMethods = "SceneObject";

// Reads two digits per channel and leaves alpha at 1 when it is not given: "#ff8000" becomes
// 255/255, 128/255, 0/255, that is (1, 0.502, 0, 1).
std::optional<glm::vec4> Hex(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    glm::vec4 color{1.0f};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        // Both characters are tested first because std::stoi would accept a sign, as in "+5", and
        // throw on other text.
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
            return std::nullopt;
        color[static_cast<int>(c)] = static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f;
    }
    return color;
}

glm::vec4 ColorValue(const JsonReader& value, const SceneDocument* palette) {
    const auto& json = value.Json();
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        if (!text.empty() && text[0] == '#') {
            if (auto color = Hex(text)) return *color;
            value.Fail("expected a color as #rrggbb or #rrggbbaa, got " + JsonReader::Describe(json));
        }
        // The palette entry is read without a palette, so it must be a hex text or an array. One
        // palette name cannot point to another, which also rules out cycles.
        if (palette)
            if (auto named = palette->FindColor(text)) return ColorValue(*named, nullptr);
        value.Fail("no color named \"" + text + "\" in the palette");
    }
    if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
        // Three numbers leave alpha at 1. Array parts are used as written, not divided by 255.
        glm::vec4 color{1.0f};
        const auto parts = value.AsArray([](JsonReader& r) { return r.AsFloat(); });
        for (size_t i = 0; i < parts.size(); ++i) color[static_cast<int>(i)] = parts[i];
        return color;
    }
    value.Fail("expected a color (\"#rrggbb\", [r, g, b, a] or a palette name), got " + JsonReader::Describe(json));
}

bool FitsType(const OpArg& arg, OpArgType type) {
    switch (type) {
        case OpArgType::Int: return std::holds_alternative<int>(arg);
        // An int passes for a float parameter, and Fit converts it before a component method is
        // called. A float does not pass for an int.
        case OpArgType::Float: return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
        case OpArgType::Bool: return std::holds_alternative<bool>(arg);
        case OpArgType::String: return std::holds_alternative<std::string>(arg);
    }
    return false;
}

// How many parameters the call takes and their types, checked against what the document gives.
void CheckArgs(const JsonReader& where, const std::string& call, const std::vector<OpArgType>& params,
               const std::vector<OpArg>& args, bool hasArgs, bool valuePassed) {
    // Leaving "args" out differs from giving an empty list. Without it a call with one parameter
    // is accepted, as the control's value can fill that parameter; with [] the same call fails the
    // count below.
    if (!hasArgs) {
        if (params.empty() || (valuePassed && params.size() == 1)) return;
        where.Fail(call + " takes " + std::to_string(params.size()) + " argument(s), none given");
    }
    if (args.size() != params.size())
        where.Fail(call + " takes " + std::to_string(params.size()) + " argument(s), got " + std::to_string(args.size()));
    for (size_t i = 0; i < args.size(); ++i) {
        if (!FitsType(args[i], params[i]))
            where.Fail(call + ": argument " + std::to_string(i + 1) + " must be " + Operations::TypeName(params[i]) + ", got " +
                       Operations::Describe(args[i]));
    }
}

OpArg ReadArg(const JsonReader& r) {
    const auto& json = r.Json();
    if (json.is_boolean()) return json.get<bool>();
    // Tested before is_number, which is true for integers too: 3 stays an int and 3.0 becomes a
    // float.
    if (json.is_number_integer()) return r.AsInt();
    if (json.is_number()) return r.AsFloat();
    if (json.is_string()) return json.get<std::string>();
    r.Fail("expected an argument (a number, true or false, or a text), got " + JsonReader::Describe(json));
}

// The arguments as the parameters take them: an integer given for a number made a float.
std::vector<OpArg> Fit(std::vector<OpArg> args, const std::vector<OpArgType>& params) {
    // The lengths may still differ here, for instance when a control passes no value to a
    // one-parameter method; Takes reports that afterwards.
    for (size_t i = 0; i < args.size() && i < params.size(); ++i)
        if (params[i] == OpArgType::Float && std::holds_alternative<int>(args[i]))
            args[i] = static_cast<float>(std::get<int>(args[i]));
    return args;
}

// Arguments written in the document beat the control's value. With a slider at 0.4, a
// one-parameter call without "args" gets {0.4}, one with "args": [1] gets {1}, and a call without
// parameters gets nothing.
std::vector<OpArg> CallArgs(const std::vector<OpArg>& args, bool hasArgs, const std::optional<OpArg>& value,
                            size_t paramCount) {
    if (hasArgs || !value || paramCount == 0) return args;
    return {*value};
}

// A control's value reaches a method only when it is of the method's parameter type (a
// slider's number cannot switch an object on); otherwise one error line, and no call.
bool Takes(const std::string& call, const std::vector<OpArgType>& params, const std::vector<OpArg>& args) {
    bool fits = args.size() == params.size();
    for (size_t i = 0; fits && i < args.size(); ++i) fits = FitsType(args[i], params[i]);
    if (!fits) Log::Error(call + " cannot take " + (args.empty() ? std::string("no value") : Operations::Describe(args[0])));
    return fits;
}

Component* ComponentOfType(const SceneObject& object, const ComponentType& type) {
    // Compares exact classes, so a component derived from the wanted type does not count.
    for (const auto& c : object.Components())
        if (std::type_index(typeid(*c)) == type.Type()) return c.get();
    return nullptr;
}

}  // namespace

DocumentScope::DocumentScope(std::vector<SceneObject*> roots) : roots_(std::move(roots)) {}

glm::vec4 DocumentScope::Color(const JsonReader& value) const { return ColorValue(value, document_); }

void DocumentScope::CheckSprite(const JsonReader& value) const {
    const std::string sprite = value.AsString();
    // An empty name is accepted without opening the sprite book.
    if (sprite.empty()) return;
    // The book is read at the first name to check, and its names are kept for the rest of this
    // scope. A book without a "sprites" object gives an empty set, so each name then fails.
    if (!sprites_) {
        sprites_.emplace();
        const nlohmann::json book = Assets::ReadJsonFile(kSpriteBook);
        if (book.contains("sprites") && book["sprites"].is_object())
            for (const auto& [name, entry] : book["sprites"].items()) sprites_->insert(name);
    }
    if (!sprites_->count(sprite)) value.Fail("no sprite named \"" + sprite + "\" in " + kSpriteBook);
}

void DocumentScope::CheckOperation(const JsonReader& where, const std::string& operation, const std::vector<OpArg>& args,
                                   bool hasArgs, bool valuePassed) {
    const std::vector<OpArgType>* params = ComponentTypes::FindOperation(operation);
    if (!params) where.Fail("operation \"" + operation + "\" is not bound by any component");
    CheckArgs(where, operation, *params, args, hasArgs, valuePassed);
}

// `bind` returns the text of a problem, or an empty string on success; the text is reported at the
// JSON value that named the object.
void DocumentScope::DeferReference(Component& owner, const JsonReader& value, std::function<std::string(SceneObject&)> bind) {
    value.AsString();  // a name: its form is checked now, the object found once the tree is built
    SceneObject* from = &owner.Obj();
    pending_.push_back([this, from, value, bind] {
        const std::string problem = bind(Require(*from, value));
        if (!problem.empty()) value.Fail(problem);
    });
}

void DocumentScope::DeferReferences(Component& owner, const JsonReader& value,
                                    std::function<std::string(const std::vector<SceneObject*>&)> bind) {
    // Each element keeps its own reader, so a name that is not found later is reported at its
    // place in the list. An empty list still calls `bind`, with no targets.
    const std::vector<JsonReader> names = value.AsArray([](JsonReader& r) {
        r.AsString();
        return r;
    });
    SceneObject* from = &owner.Obj();
    pending_.push_back([this, from, value, names, bind] {
        std::vector<SceneObject*> targets;
        for (const JsonReader& name : names) targets.push_back(&Require(*from, name));
        const std::string problem = bind(targets);
        if (!problem.empty()) value.Fail(problem);
    });
}

void DocumentScope::DeferAction(Component& owner, const JsonReader& value,
                                std::function<void(DocumentAction, std::vector<std::string>)> attach) {
    SceneObject* from = &owner.Obj();
    // The whole action waits, not just its "on" target, so a misspelt operation also surfaces only
    // in Finish.
    pending_.push_back([this, from, value, attach] {
        std::vector<std::string> describes;
        DocumentAction action = MakeAction(*from, value, describes);
        attach(std::move(action), std::move(describes));
    });
}

// Accepts one call or a list of them, and adds one description per call in the same order.
DocumentAction DocumentScope::MakeAction(SceneObject& from, const JsonReader& value,
                                         std::vector<std::string>& describes) const {
    std::string one;
    if (!value.Json().is_array()) {
        DocumentAction made = MakeCall(from, value, one);
        describes.push_back(one);
        return made;
    }
    std::vector<DocumentAction> calls = value.AsArray([&](JsonReader& call) {
        DocumentAction made = MakeCall(from, call, one);
        describes.push_back(one);
        return made;
    });
    // Each call in the list gets the same control value, in document order. An empty list gives an
    // action that does nothing.
    return [calls](const std::optional<OpArg>& v) {
        for (const auto& call : calls) call(v);
    };
}

// Compiles one call into one of three closures: an operation when there is no "on", SetActive on
// an object, or a method of a component on an object. Names, argument counts and given argument
// types are checked here, so such mistakes stop the build instead of showing when the control is
// used.
DocumentAction DocumentScope::MakeCall(SceneObject& from, const JsonReader& call, std::string& describes) const {
    std::string name;
    std::vector<OpArg> args;
    bool hasArgs = false;
    std::optional<JsonReader> on;
    if (call.Json().is_string()) {
        name = call.AsString();
    } else {
        call.AllowOnly({"call", "args", "on"});
        name = call.String("call");
        hasArgs = call.Has("args");
        if (hasArgs) args = call.Array("args", [](JsonReader& r) { return ReadArg(r); });
        if (call.Has("on")) on = call.Field("on");
    }
    // Points errors at the call's name, whichever of the two forms was used.
    const JsonReader where = call.Json().is_string() ? call : call.Field("call");
    describes = name;
    if (!on) {
        CheckOperation(where, name, args, hasArgs, true);
        // The pointer cannot be null: CheckOperation has just failed the document if no type
        // declares the operation.
        const size_t params = ComponentTypes::FindOperation(name)->size();
        return [name, args, hasArgs, params](const std::optional<OpArg>& value) {
            // Bound anew at each firing, because the argument may be the value the control passes
            // at that moment.
            Operations::Binding(name, CallArgs(args, hasArgs, value, params))();
        };
    }
    SceneObject& target = Require(from, *on);
    describes += " on " + target.Name();
    // "GaragePanel.Open" splits into type "GaragePanel" and method "Open". Without a dot the whole
    // text is taken as the type and the method is empty.
    const size_t dot = name.find('.');
    const std::string typeName = name.substr(0, dot == std::string::npos ? name.size() : dot);
    const std::string method = dot == std::string::npos ? "" : name.substr(dot + 1);
    // The target may be destroyed before the control fires, so the closure holds it weakly.
    // SetActive on a vanished object does nothing and logs nothing, unlike the component call
    // further down.
    Weak<SceneObject> object(&target);
    if (typeName == kObjectMethods) {
        if (method != "SetActive") where.Fail("objects offer only SceneObject.SetActive, not \"" + name + "\"");
        CheckArgs(where, name, {OpArgType::Bool}, args, hasArgs, true);
        return [object, args, hasArgs, name](const std::optional<OpArg>& value) {
            const std::vector<OpArg> given = CallArgs(args, hasArgs, value, 1);
            if (!Takes(name, {OpArgType::Bool}, given)) return;
            // std::get cannot throw here, as Takes has just confirmed exactly one bool.
            if (SceneObject* live = object.Get()) live->SetActive(std::get<bool>(given[0]));
        };
    }
    const ComponentType* type = ComponentTypes::Find(typeName);
    if (!type) where.Fail("no component type named \"" + typeName + "\"");
    const ComponentType::MethodEntry* entry = type->FindMethod(method);
    if (!entry) where.Fail(typeName + " offers no method \"" + method + "\" to a control");
    CheckArgs(where, name, entry->params, args, hasArgs, true);
    // Chosen once, when the action is bound: a component of the same type added later does not
    // take the place of one that has gone.
    Component* component = ComponentOfType(target, *type);
    if (!component) on->Fail("object \"" + target.Name() + "\" has no " + typeName);
    Weak<Component> live(component);
    // Copied out of the type's entry, so the closure does not depend on that entry staying in the
    // table.
    const auto callable = entry->call;
    const std::vector<OpArgType> params = entry->params;
    return [live, callable, args, hasArgs, params, name](const std::optional<OpArg>& value) {
        Component* c = live.Get();
        if (!c) {
            Log::Error("no live instance for " + name);
            return;
        }
        // The order matters: pick the arguments, widen int to float, then check. A control's 1
        // reaches a float parameter as 1.0, while 0.5 for an int parameter is logged and the call
        // dropped.
        const std::vector<OpArg> given = Fit(CallArgs(args, hasArgs, value, params.size()), params);
        if (Takes(name, params, given)) callable(*c, given);
    };
}

SceneObject& DocumentScope::Require(SceneObject& from, const JsonReader& name) const {
    const std::string text = name.AsString();
    SceneObject* found = Resolve(from, text);
    if (!found) name.Fail("no object named \"" + text + "\" near \"" + from.Path() + "\"");
    return *found;
}

// Depth first, with the top itself before its children and children in order, so the first match
// in that order wins when names repeat.
SceneObject* DocumentScope::SearchTree(SceneObject& top, const std::string& name) {
    if (top.Name() == name) return &top;
    for (size_t i = 0; i < top.ChildCount(); ++i)
        if (SceneObject* found = SearchTree(*top.Child(i), name)) return found;
    return nullptr;
}

SceneObject* DocumentScope::Resolve(SceneObject& from, const std::string& name) const {
    // For "Panel/Row/Label" the nearest "Panel" is found by the usual rule, and "Row/Label" is
    // then looked up from it. If that fails, no other object called "Panel" is tried.
    const size_t slash = name.find('/');
    if (slash != std::string::npos) {
        SceneObject* first = Resolve(from, name.substr(0, slash));
        return first ? first->Find(name.substr(slash + 1)) : nullptr;
    }
    // Widens one ancestor at a time: the object and everything below it, then its parent's whole
    // subtree, and so on upwards. A match in the object's own subtree therefore beats a sibling,
    // and a sibling beats anything farther out.
    for (SceneObject* around = &from; around; around = around->Parent())
        if (SceneObject* found = SearchTree(*around, name)) return found;
    // Reached only when the object's own tree has no match; the other roots are then tried in
    // document order.
    for (SceneObject* root : roots_)
        if (SceneObject* found = SearchTree(*root, name)) return found;
    return nullptr;
}

// Call it once, after the whole tree is built. The first binding that fails throws, and those
// queued after it do not run.
void DocumentScope::Finish() {
    // Walked by iterator, so a naming step must not queue another one.
    for (auto& bind : naming_) bind();
    naming_.clear();
    // A bound action may not defer more, but keep to indices in case a binding adds one.
    for (size_t i = 0; i < pending_.size(); ++i) pending_[i]();
    pending_.clear();
}

}  // namespace rr
