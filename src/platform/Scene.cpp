/*
 * Turns scene JSON into a tree of objects and components, and writes such a tree back as JSON.
 * SceneManager drives one SceneLoader per name; the loader parses the text, has Scene::BuildObject
 * make one root per step, and calls ResolveAll once every root exists, because a reference may
 * point into any root. Instantiate takes the same build and resolve path in one call for a
 * template. JSON errors met while parsing and building are rethrown as SceneError, which the
 * loader and the manager rely on to drop a failed load.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "platform/Resources.h"

namespace thornvale {
namespace {

// BuildObject rejects any key outside this list, so a key that WriteObject starts to write must be
// added here too, or written scenes no longer load.
constexpr std::string_view kObjectKeys[] = {"name",     "active", "layer",      "position",
                                            "rotation", "scale",  "components", "children"};

std::string ResourcePath(const std::string& scene) {
    return "Scenes/" + scene;
}

// One level of transform in double precision: scale, then rotate (z, x, y), then translate.
void ApplyLocal(const SceneObject& o, double p[3]) {
    p[0] *= o.localScale.x;
    p[1] *= o.localScale.y;
    p[2] *= o.localScale.z;
    const double toRadians = std::numbers::pi / 180.0;
    // Both results are computed before either is stored, since each formula needs the old a and b.
    // With 90 degrees, (1, 0) becomes (0, 1).
    const auto turn = [](double& a, double& b, double degrees, double factor) {
        const double c = std::cos(degrees * factor), s = std::sin(degrees * factor);
        const double na = a * c - b * s, nb = a * s + b * c;
        a = na;
        b = nb;
    };
    // The order of the turns matters. With z and x both 90, (1, 0, 0) goes to (0, 1, 0) and then
    // to (0, 0, 1); turning about x first would end at (0, 1, 0).
    turn(p[0], p[1], o.localRotation.z, toRadians);  // about z: x towards y
    turn(p[1], p[2], o.localRotation.x, toRadians);  // about x: y towards z
    turn(p[2], p[0], o.localRotation.y, toRadians);  // about y: z towards x
    p[0] += o.localPosition.x;
    p[1] += o.localPosition.y;
    p[2] += o.localPosition.z;
}

// There is at least one part, so callers may use front() unchecked: an empty path gives one empty
// part, and "a//b" gives "a", "" and "b". The parts are views into the caller's text and must not
// outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The objects among `candidates` named `name`.
std::vector<SceneObject*> Named(const std::vector<std::unique_ptr<SceneObject>>& candidates,
                                std::string_view name) {
    std::vector<SceneObject*> out;
    for (const auto& c : candidates)
        if (c->Name() == name) out.push_back(c.get());
    return out;
}

// Parents come before their children. The walk iterates the live child lists, so `visit` must not
// add children.
void ForEachObject(SceneObject& top, const std::function<void(SceneObject&)>& visit) {
    visit(top);
    for (const auto& child : top.Children()) ForEachObject(*child, visit);
}

bool IsZero(Vector3 v) {
    return v == Vector3{};
}

// Values equal to a new object's defaults are left out, so an untouched object named "Farm"
// becomes just {"name": "Farm"}. The defaults tested here must stay the same as those in
// SceneObject, from which BuildObject starts.
void WriteObject(const SceneObject& o, Json& out) {
    out = Json::object();
    out["name"] = o.Name();
    if (!o.ActiveSelf()) out["active"] = false;
    if (o.layer != "Default") out["layer"] = o.layer;
    if (!IsZero(o.localPosition)) SceneVector3(o.localPosition).WriteJson(out["position"]);
    if (!IsZero(o.localRotation)) SceneVector3(o.localRotation).WriteJson(out["rotation"]);
    if (o.localScale != Vector3{1, 1, 1}) SceneVector3(o.localScale).WriteJson(out["scale"]);
    if (!o.Components().empty()) {
        Json& list = out["components"] = Json::array();
        for (const auto& c : o.Components()) {
            Json& entry = list.emplace_back(Json::object());
            entry["type"] = std::string(c->TypeName());
            c->WriteFields(entry);
        }
    }
    if (o.ChildCount() > 0) {
        Json& list = out["children"] = Json::array();
        for (const auto& child : o.Children()) WriteObject(*child, list.emplace_back());
    }
}

}  // namespace

// ---- values ----

void SceneVector3::ReadJson(const JsonNode& j, const JsonPath& path) {
    if (!j.is_array() || j.size() != 3) ThrowJsonError(path, "expected [x, y, z]");
    // Collected apart from `value`, so a bad third element throws without leaving the vector half
    // changed.
    float xyz[3];
    for (std::size_t i = 0; i < 3; ++i)
        xyz[i] = static_cast<float>(ReadJsonReal(j[i], JsonPath(path, i), std::numeric_limits<float>::max()));
    value = {xyz[0], xyz[1], xyz[2]};
}

void SceneVector3::WriteJson(Json& j) const {
    j = Json::array({FiniteForJson(value.x), FiniteForJson(value.y), FiniteForJson(value.z)});
}

// Empty text is accepted and means unset, just like null; WriteJson then writes it as null.
// ObjectRef is stricter and rejects empty text.
void TemplateRef::ReadJson(const JsonNode& j, const JsonPath& where) {
    if (j.is_null()) {
        path.clear();
        return;
    }
    if (!j.is_string()) ThrowJsonError(where, "expected a resource path as text");
    path = j.Text();
}

void TemplateRef::WriteJson(Json& j) const {
    if (path.empty())
        j = nullptr;
    else
        j = path;
}

void ObjectRef::ReadJson(const JsonNode& j, const JsonPath& path) {
    // The old target belongs to the old path, so it is dropped before anything can throw; Resolve
    // must run again after a read.
    target_ = nullptr;
    if (j.is_null()) {
        path_.clear();
        return;
    }
    if (!j.is_string()) ThrowJsonError(path, "expected an object path as text");
    path_ = j.Text();
    if (path_.empty()) ThrowJsonError(path, "an empty object path; write null for none");
}

void ObjectRef::WriteJson(Json& j) const {
    if (path_.empty())
        j = nullptr;
    else
        j = path_;
}

// The target is set only on the last line, so a failed call leaves the reference unresolved. From
// Map/Town/Barn, "../Farm" starts at Barn, steps up to Town and picks its child Farm, while
// "Map/Town/Farm" starts above the roots and gives the same object.
void ObjectRef::Resolve(SceneObject& self, const std::string& fieldPath, bool required) {
    target_ = nullptr;
    if (path_.empty()) {
        if (required) throw SceneError(fieldPath + ": an object path is required");
        return;
    }
    const auto fail = [&](const std::string& problem) -> void {
        throw SceneError(fieldPath + ": '" + path_ + "' " + problem);
    };
    const auto parts = SplitPath(path_);
    const bool relative = parts.front() == "." || parts.front() == "..";
    SceneObject* at = relative ? &self : nullptr;  // null: above the roots
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (part.empty()) fail("has an empty name in it");
        if (part == ".") {
            if (i > 0) fail("has '.' inside it");
            continue;
        }
        if (part == "..") {
            // The step up ends at a root and never reaches the list of roots, so "../Other" fails
            // on a top object even when a root Other exists; the absolute path "Other" is the way
            // there.
            if (!at || !at->Parent()) fail("goes above the scene's top objects");
            at = at->Parent();
            continue;
        }
        // With no current object the names are matched against the roots of the scene that owns
        // `self`. An object without a scene has no roots to offer and ends in the "names no
        // object" error.
        const auto matches = at ? Named(at->Children(), part) : [&] {
            std::vector<SceneObject*> roots;
            Scene* scene = self.GetScene();
            for (std::size_t r = 0; scene && r < scene->RootCount(); ++r)
                if (scene->Root(r).Name() == part) roots.push_back(&scene->Root(r));
            return roots;
        }();
        if (matches.empty()) fail("names no object");
        // Unlike Find, which takes the first match, a reference refuses duplicates, so reordering
        // siblings cannot silently change its target.
        if (matches.size() > 1) fail("is ambiguous: several objects are named '" + std::string(part) + "'");
        at = matches.front();
    }
    target_ = at;
}

void detail::CheckSceneFieldNames(const JsonNode& fields, const std::string& path,
                                  const std::vector<const char*>& names) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // `fields` is the component's whole JSON entry, including the key that selected its type,
        // which no Fields() list has to declare.
        if (it.key() == "type") continue;
        const bool known =
            std::any_of(names.begin(), names.end(), [&](const char* n) { return it.key() == n; });
        if (!known) ThrowJsonError(JsonChildPath(path, it.key()), "unknown field");
    }
}

// ---- objects ----

SceneObject::SceneObject(std::string name, SceneObject* parent, Scene* scene)
    : name_(std::move(name)), parent_(parent), scene_(scene) {}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// Starts with this object's own transform and works outwards to the root. A child at (1, 0, 0)
// under a parent with scale 2 and position (10, 0, 0) has its origin moved to (1, 0, 0), scaled to
// (2, 0, 0) and placed at (12, 0, 0). The point stays in double precision until the end, so it is
// rounded to float once instead of at every level.
Vector3 SceneObject::TransformPoint(Vector3 local) const {
    double p[3] = {local.x, local.y, local.z};
    for (const SceneObject* o = this; o; o = o->parent_) ApplyLocal(*o, p);
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

SceneObject& SceneObject::AddChild(std::string name) {
    children_.push_back(std::make_unique<SceneObject>(std::move(name), this, scene_));
    return *children_.back();
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

// "." and ".." have no special meaning here; they are looked up as plain child names. The first
// match is followed at each level, without trying a later sibling of the same name.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    for (const std::string_view part : SplitPath(path)) {
        at = at->FindChild(part);
        if (!at) return nullptr;
    }
    return const_cast<SceneObject*>(at);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::logic_error("AddComponent: no component");
    // Set before the component is stored, because Object() dereferences this pointer. Resolving
    // and OnLoaded are left to a later ResolveAll.
    component->object_ = this;
    components_.push_back(std::move(component));
    return *components_.back();
}

// ---- registry ----

ComponentRegistry::ComponentRegistry() {
    Register<BoxCollider>();
}

// Registering a name again replaces its earlier factory.
void ComponentRegistry::Register(std::string typeName, Factory factory) {
    factories_[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    const auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
}

// ---- scene ----

SceneObject& Scene::AddRoot(std::string name) {
    roots_.push_back(std::make_unique<SceneObject>(std::move(name), nullptr, this));
    return *roots_.back();
}

SceneObject* Scene::Find(std::string_view path) const {
    const auto parts = SplitPath(path);
    for (const auto& root : roots_) {
        if (root->Name() != parts.front()) continue;
        if (parts.size() == 1) return root.get();
        // Skips the root's name and the slash: for "Map/Town" the front part has 3 characters, so
        // the rest starts at 4 and is "Town". Only the first root of that name is searched.
        return root->Find(path.substr(parts.front().size() + 1));
    }
    return nullptr;
}

SceneObject* Scene::FindByName(std::string_view name) const {
    SceneObject* found = nullptr;
    for (const auto& root : roots_) {
        ForEachObject(*root, [&](SceneObject& o) {
            // The walk cannot be stopped from inside, so the test on `found` keeps the first match
            // while the rest of this root is still visited.
            if (!found && o.Name() == name) found = &o;
        });
        if (found) break;
    }
    return found;
}

SceneObject& Scene::BuildObject(const JsonNode& j, SceneObject* parent, const std::string& where) {
    // Until the name has been checked the object has no path of its own, so errors up to that
    // point name its parent.
    const std::string at = parent ? parent->Path() : std::string("(top)");
    if (!j.is_object()) throw SceneError(where + ": " + at + ": expected an object");
    const JsonNode* name = j.Find("name");
    if (!name || !name->is_string() || name->Text().empty())
        throw SceneError(where + ": " + at + ": an object without a name");
    const std::string text(name->Text());
    // These names would collide with the path syntax: a slash separates names, and "." and ".."
    // are steps in an ObjectRef.
    if (text.find('/') != std::string::npos || text == "." || text == "..")
        throw SceneError(where + ": " + at + ": '" + text + "' is not a usable object name");

    SceneObject& object = parent ? parent->AddChild(text) : AddRoot(text);
    const std::string path = where + ": " + object.Path();
    try {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Checked before any value is read, so a misspelt "postion" is an error instead of an
            // object left at its default position.
            const bool known =
                std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key()) != std::end(kObjectKeys);
            if (!known) ThrowJsonError(path + ": " + std::string(it.key()), "unknown field");
        }
        JsonReader reader(j, path);
        bool active = true;
        reader("active", active);
        object.SetActive(active);
        reader("layer", object.layer);
        // The wrappers give the reader the [x, y, z] form. They start from the object's defaults,
        // the values WriteObject leaves out.
        SceneVector3 position(object.localPosition), rotation(object.localRotation), scale(object.localScale);
        reader("position", position);
        reader("rotation", rotation);
        reader("scale", scale);
        object.localPosition = position;
        object.localRotation = rotation;
        object.localScale = scale;
    } catch (const JsonError& e) {
        throw SceneError(e.what());
    }

    if (const JsonNode* components = j.Find("components")) {
        if (!components->is_array()) throw SceneError(path + ": components: expected a list");
        std::size_t i = 0;
        for (const JsonNode& entry : *components) {
            const std::string entryPath = path + ": components[" + std::to_string(i++) + "]";
            if (!entry.is_object()) throw SceneError(entryPath + ": expected an object");
            const JsonNode* type = entry.Find("type");
            if (!type || !type->is_string()) throw SceneError(entryPath + ": a component without a type");
            const std::string typeName(type->Text());
            std::unique_ptr<Component> component = registry_->Create(typeName);
            if (!component) throw SceneError(path + ": unknown component type '" + typeName + "'");
            try {
                // The component is not attached yet, so ReadFields must not use Object().
                // References only take in their paths here, as their targets may not be built.
                component->ReadFields(entry, path + ": " + typeName);
            } catch (const JsonError& e) {
                throw SceneError(e.what());
            }
            object.AddComponent(std::move(component));
        }
    }
    if (const JsonNode* children = j.Find("children")) {
        if (!children->is_array()) throw SceneError(path + ": children: expected a list");
        // `where` stays the name of the file, since each nested call appends the full path of its
        // own object.
        for (const JsonNode& child : *children) BuildObject(child, &object, where);
    }
    return object;
}

void Scene::ResolveAll(SceneObject* top) {
    const std::string where = ResourcePath(name_);
    // The objects are listed before any component code runs, so OnLoaded may add objects without
    // upsetting the tree walk; those additions are not visited in this call. The loops below do
    // walk live component lists, so neither callback may add a component to the object being
    // visited.
    std::vector<SceneObject*> objects;
    const auto collect = [&](SceneObject& o) { objects.push_back(&o); };
    if (top)
        ForEachObject(*top, collect);
    else
        for (const auto& root : roots_) ForEachObject(*root, collect);
    for (SceneObject* o : objects)
        for (const auto& c : o->Components())
            c->ResolveReferences(where + ": " + o->Path() + ": " + std::string(c->TypeName()));
    // A separate pass, so that OnLoaded can follow a reference into another component and find
    // that one's references resolved too. If any reference fails, no OnLoaded has run.
    for (SceneObject* o : objects)
        for (const auto& c : o->Components()) c->OnLoaded();
}

SceneObject& Scene::Instantiate(const std::string& templatePath, SceneObject* parent) {
    const std::optional<std::string> text = Resources::LoadText(templatePath);
    if (!text) throw SceneError(templatePath + ": no such template");
    JsonDocument j;
    try {
        j = ParseJsonText(*text, templatePath);
    } catch (const JsonError& e) {
        throw SceneError(e.what());
    }
    SceneObject& object = BuildObject(j.Root(), parent, templatePath);
    // Only the new subtree is resolved, so components already in the scene do not get OnLoaded
    // again. Absolute paths inside the template still search the whole scene.
    ResolveAll(&object);
    return object;
}

Json Scene::ToJson() const {
    Json out = Json::object();
    Json& list = out["objects"] = Json::array();
    // Each new list entry is filled completely, children included, before the next one is
    // appended.
    for (const auto& root : roots_) WriteObject(*root, list.emplace_back());
    return out;
}

// ---- loading ----

SceneLoader::SceneLoader(std::string name, const ComponentRegistry& registry, std::optional<std::string> text)
    : name_(std::move(name)), registry_(registry), text_(std::move(text)) {}

void SceneLoader::Step() {
    const std::string where = ResourcePath(name_);
    try {
        switch (state_) {
            case State::Read: {
                // Text handed over by the caller is moved out and used once; without it the text
                // comes from Resources.
                const std::optional<std::string> text =
                    text_ ? std::exchange(text_, std::nullopt) : Resources::LoadText(where);
                if (!text) throw SceneError(where + ": no such scene");
                try {
                    document_ = ParseJsonText(*text, where);
                } catch (const JsonError& e) {
                    throw SceneError(e.what());
                }
                const JsonNode& document = document_.Root();
                if (!document.is_object()) throw SceneError(where + ": expected an object");
                for (auto it = document.begin(); it != document.end(); ++it)
                    if (it.key() != "objects")
                        throw SceneError(where + ": " + std::string(it.key()) + ": unknown field");
                const JsonNode* objects = document.Find("objects");
                if (!objects || !objects->is_array()) throw SceneError(where + ": objects: expected a list");
                rootCount_ = objects->size();
                // This iterator points into document_, which must therefore stay alive and
                // unchanged until the last root is built.
                nextRootNode_ = objects->begin();
                scene_ = std::make_unique<Scene>(name_, registry_);
                // An empty list has to skip Build, which would dereference the end iterator. Such
                // a scene loads with no roots.
                state_ = rootCount_ > 0 ? State::Build : State::Resolve;
                break;
            }
            case State::Build:
                scene_->BuildObject(*nextRootNode_, nullptr, where);
                ++nextRootNode_;
                // With three roots the counter becomes 1, 2 and 3 over three steps, and the third
                // moves on to Resolve. Iterator and counter advance together, after the build
                // succeeded.
                if (++nextRoot_ == rootCount_) state_ = State::Resolve;
                break;
            case State::Resolve:
                scene_->ResolveAll();
                document_ = JsonDocument();
                state_ = State::Done;
                break;
            case State::Done:
                break;
            case State::Failed:
                throw SceneError(error_);
        }
    } catch (const SceneError& e) {
        // The Failed case throws inside this same try block, so the test makes the cleanup and the
        // storing of the message happen only on the first failure.
        if (state_ != State::Failed) {
            state_ = State::Failed;
            error_ = e.what();
            scene_.reset();
            document_ = JsonDocument();
        }
        throw;
    }
}

// A failure leaves the loop through the exception from Step, as a failed loader never counts as
// done.
void SceneLoader::Finish() {
    while (!IsDone()) Step();
}

float SceneLoader::Progress() const {
    if (state_ == State::Done) return 1;
    if (state_ == State::Read || state_ == State::Failed) return 0;
    // Reading, every top-level object and resolving count one piece each.
    const double total = static_cast<double>(rootCount_) + 2;
    // The finished read counts as 1. With two roots the total is 4, so progress is 1/4 after
    // reading, 2/4 and 3/4 after the roots, and 1 once resolved.
    const double done = 1 + static_cast<double>(nextRoot_);
    return static_cast<float>(done / total);
}

// The state stays Done after the handover, so a second call does not throw but returns a null
// pointer.
std::unique_ptr<Scene> SceneLoader::TakeScene() {
    if (state_ != State::Done) throw std::logic_error("scene '" + name_ + "' is not loaded yet");
    return std::move(scene_);
}

SceneLoader& SceneManager::LoadAsync(const std::string& name, std::optional<std::string> text) {
    // If a load is already running, `text` is ignored. Open scenes are not consulted: when a load
    // for an open name finishes, Step replaces the open scene and destroys the old one.
    auto& loader = loading_[name];
    if (!loader) loader = std::make_unique<SceneLoader>(name, registry_, std::move(text));
    return *loader;
}

void SceneManager::Step() {
    for (auto it = loading_.begin(); it != loading_.end();) {
        SceneLoader& loader = *it->second;
        try {
            loader.Step();
        } catch (const SceneError&) {
            // The failed loader is removed before the error goes on, so the next call does not
            // meet it again. Loaders later in name order miss their step this time and continue on
            // the next call.
            loading_.erase(it);
            throw;
        }
        if (loader.IsDone()) {
            open_[it->first] = loader.TakeScene();
            it = loading_.erase(it);
        } else {
            ++it;
        }
    }
}

Scene& SceneManager::Load(const std::string& name) {
    if (Scene* open = Get(name)) return *open;
    // A load already started by LoadAsync is continued from where it stands. Its loader is erased
    // below in either case, so references to it end with this call.
    SceneLoader& loader = LoadAsync(name);
    try {
        loader.Finish();
    } catch (const SceneError&) {
        loading_.erase(name);
        throw;
    }
    // The scene must be taken before the loader is erased. `slot` stays valid because the erase
    // touches the other map.
    auto& slot = open_[name] = loader.TakeScene();
    loading_.erase(name);
    return *slot;
}

float SceneManager::Progress(const std::string& name) const {
    if (IsLoaded(name)) return 1;
    const auto it = loading_.find(name);
    return it == loading_.end() ? 0.0f : it->second->Progress();
}

Scene* SceneManager::Get(const std::string& name) const {
    const auto it = open_.find(name);
    return it == open_.end() ? nullptr : it->second.get();
}

// Also abandons a load still running. Pointers to the scene, its objects and components, and any
// loader reference for this name, are dead afterwards.
void SceneManager::Unload(const std::string& name) {
    open_.erase(name);
    loading_.erase(name);
}

}  // namespace thornvale
