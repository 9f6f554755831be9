#pragma once
// The headless scene graph: named objects in a tree, each with a local transform, an active flag, a
// layer and typed components, read from the scene files under "Scenes/" (format in docs/SCENES.md).
//
// A component lists its authored fields once, like every other game class:
//     class Marker : public SceneComponent<Marker> {
//       public:
//         static constexpr const char* kTypeName = "Marker";
//         int weight = 0;
//         template <class Io> void Fields(Io& io) { io("weight", weight); }
//     };
// and is made known to a ComponentRegistry, which builds components from their JSON by type name.
// Fields that refer to other objects are ObjectRef or ComponentRef<T>, written as name paths and
// resolved once the whole scene is built. Objects and components live as long as their scene.
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Vector3.h"
#include "platform/Json.h"

namespace thornvale {

class Scene;
class SceneObject;

// A scene file that cannot be read; the message names the scene and the object path.
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A vector written as the array [x, y, z], the compact form scene files use.
struct SceneVector3 {
    Vector3 value;

    SceneVector3() = default;
    SceneVector3(Vector3 v) : value(v) {}  // NOLINT: a plain wrapper, converts freely
    operator Vector3() const { return value; }

    void ReadJson(const JsonNode& j, const JsonPath& path);
    void WriteJson(Json& j) const;
};

// A template by resource path ("Templates/UnitView"); empty when unset.
struct TemplateRef {
    std::string path;

    bool IsSet() const { return !path.empty(); }
    void ReadJson(const JsonNode& j, const JsonPath& path);
    void WriteJson(Json& j) const;
};

// A reference to another object by name path, resolved after the scene is built. A path is absolute
// ("Map/Town/Buildings") unless it starts with "." (the referring object) or ".." (its parent).
class ObjectRef {
  public:
    ObjectRef() = default;
    explicit ObjectRef(std::string path) : path_(std::move(path)) {}

    bool IsSet() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    // Null until resolved, and for an unset reference.
    SceneObject* Get() const { return target_; }
    SceneObject* Target() const { return target_; }
    SceneObject* operator->() const { return target_; }
    explicit operator bool() const { return target_ != nullptr; }

    void ReadJson(const JsonNode& j, const JsonPath& path);
    void WriteJson(Json& j) const;
    // Finds the target from `self`; a set path that names no object, or names several, throws
    // SceneError with `fieldPath`. `required` also rejects an unset reference.
    void Resolve(SceneObject& self, const std::string& fieldPath, bool required = false);

  private:
    std::string path_;
    SceneObject* target_ = nullptr;
};

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The object the component is attached to; a component is always attached before use.
    SceneObject& Object() const { return *object_; }
    virtual std::string_view TypeName() const = 0;

    // `fields` is the component's JSON object; unknown fields are rejected, naming `path`.
    virtual void ReadFields(const JsonNode& fields, const std::string& path) = 0;
    virtual void WriteFields(Json& out) const = 0;
    // Resolves the reference fields once every object of the scene exists.
    virtual void ResolveReferences(const std::string& path) = 0;
    // Called once the whole scene (or instantiated template) is built and resolved.
    virtual void OnLoaded() {}

  private:
    friend class SceneObject;
    SceneObject* object_ = nullptr;
};

class SceneObject {
  public:
    SceneObject(std::string name, SceneObject* parent, Scene* scene);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    SceneObject* Parent() const { return parent_; }
    Scene* GetScene() const { return scene_; }
    // "Map/Town/Buildings/Farm": the names from the root down.
    std::string Path() const;

    bool ActiveSelf() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    // Active itself and every parent active.
    bool ActiveInHierarchy() const;

    std::string layer = "Default";
    Vector3 localPosition;
    Vector3 localRotation;  // Euler angles in degrees: turned about z, then x, then y
    Vector3 localScale{1, 1, 1};

    // Parent chain applied: scale, then rotate, then translate at every level.
    Vector3 WorldPosition() const { return TransformPoint({}); }
    Vector3 TransformPoint(Vector3 local) const;

    std::size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(std::size_t index) const { return *children_.at(index); }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    SceneObject& AddChild(std::string name);
    // The first child so named, or null.
    SceneObject* FindChild(std::string_view name) const;
    // A path of child names below this object ("Buildings/Farm"), or null.
    SceneObject* Find(std::string_view path) const;

    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }
    // This object's and its descendants' components of type T, depth first in child order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive) const {
        std::vector<T*> out;
        CollectComponents<T>(*this, includeInactive, out);
        return out;
    }

  private:
    template <class T>
    static void CollectComponents(const SceneObject& object, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !object.active_) return;
        for (const auto& c : object.components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        for (const auto& child : object.children_) CollectComponents(*child, includeInactive, out);
    }

    std::string name_;
    SceneObject* parent_;
    Scene* scene_;
    bool active_ = true;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Builds components by type name. Every registry knows the engine's own components (BoxCollider).
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    ComponentRegistry();
    template <class T>
    void Register() {
        Register(T::kTypeName, [] { return std::make_unique<T>(); });
    }
    void Register(std::string typeName, Factory factory);
    // Null for an unknown type name.
    std::unique_ptr<Component> Create(std::string_view typeName) const;

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

class Scene {
  public:
    Scene(std::string name, const ComponentRegistry& registry)
        : name_(std::move(name)), registry_(&registry) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    const ComponentRegistry& Registry() const { return *registry_; }

    std::size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(std::size_t index) const { return *roots_.at(index); }
    SceneObject& AddRoot(std::string name);

    // An absolute name path ("Map/Town/Buildings/Farm"), the first match at every step; or null.
    SceneObject* Find(std::string_view path) const;
    // The first object so named, depth first in scene order; or null.
    SceneObject* FindByName(std::string_view name) const;
    // Every component of type T in scene order, inactive objects included.
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (const auto& root : roots_)
            for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
        return out;
    }
    template <class T>
    T* FindComponent() const {
        const auto all = FindComponents<T>();
        return all.empty() ? nullptr : all.front();
    }

    // Builds one object (and its subtree) from its JSON form under `parent` (a root when null). The
    // references inside are not resolved: call ResolveAll (or Instantiate) afterwards.
    SceneObject& BuildObject(const JsonNode& object, SceneObject* parent, const std::string& where);
    // Resolves every reference in the subtree of `top` (the whole scene when null), then tells every
    // component it is loaded.
    void ResolveAll(SceneObject* top = nullptr);
    // Creates an object from the template at resource path `templatePath` (a file holding one object).
    SceneObject& Instantiate(const std::string& templatePath, SceneObject* parent);

    // Writes the scene in the file format.
    Json ToJson() const;

  private:
    std::string name_;
    const ComponentRegistry* registry_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

// Loads the scene "Scenes/<name>" through Resources a piece at a time, for a caller that polls it
// once per frame: Step() does the next piece (reading, one top-level object, resolving references).
class SceneLoader {
  public:
    // `text`, when given, is the scene file already read by the caller, so it is not read again.
    SceneLoader(std::string name, const ComponentRegistry& registry, std::optional<std::string> text = {});

    // Does one piece of work; a missing or malformed scene throws SceneError (and again on every
    // further Step). Does nothing once done.
    void Step();
    // Steps until done.
    void Finish();
    // From 0 to 1; 1 exactly when done.
    float Progress() const;
    bool IsDone() const { return state_ == State::Done; }
    const std::string& Name() const { return name_; }
    // The loaded scene, once done; the loader lets go of it.
    std::unique_ptr<Scene> TakeScene();

  private:
    enum class State { Read, Build, Resolve, Done, Failed };

    std::string name_;
    const ComponentRegistry& registry_;
    State state_ = State::Read;
    std::string error_;
    std::optional<std::string> text_;
    JsonDocument document_;
    JsonNode::Iterator nextRootNode_;  // the next root object of document_ to build
    std::size_t nextRoot_ = 0;
    std::size_t rootCount_ = 0;
    std::unique_ptr<Scene> scene_;
};

// The open scenes by name: load one alongside the others, poll it, unload it.
class SceneManager {
  public:
    explicit SceneManager(const ComponentRegistry& registry) : registry_(registry) {}

    // Starts loading `name`; a load already running for it is kept. Answers the loader to poll.
    SceneLoader& LoadAsync(const std::string& name, std::optional<std::string> text = {});
    // Advances every running load by one step; finished ones become open scenes.
    void Step();
    // Loads `name` at once.
    Scene& Load(const std::string& name);
    bool IsLoaded(const std::string& name) const { return open_.contains(name); }
    bool IsLoading(const std::string& name) const { return loading_.contains(name); }
    // 1 for an open scene, the loader's progress while loading, else 0.
    float Progress(const std::string& name) const;
    // The open scene, or null.
    Scene* Get(const std::string& name) const;
    void Unload(const std::string& name);

  private:
    const ComponentRegistry& registry_;
    std::map<std::string, std::unique_ptr<Scene>> open_;
    std::map<std::string, std::unique_ptr<SceneLoader>> loading_;
};

namespace detail {

// Collects the field names a Fields() list declares.
struct SceneFieldNames {
    std::vector<const char*> names;
    template <class T>
    void operator()(const char* name, T&) {
        names.push_back(name);
    }
};

template <class T>
concept SceneResolvable = requires(T& t, SceneObject& self, const std::string& path) {
    t.Resolve(self, path);
};

// Resolves the reference fields of a Fields() list; entries of a list must be set.
class SceneRefResolver {
  public:
    SceneRefResolver(SceneObject& self, std::string path) : self_(self), path_(std::move(path)) {}
    template <class T>
    void operator()(const char* name, T& field) {
        if constexpr (SceneResolvable<T>) {
            field.Resolve(self_, JsonChildPath(path_, name));
        } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
            if constexpr (SceneResolvable<typename T::value_type>) {
                for (std::size_t i = 0; i < field.size(); ++i)
                    field[i].Resolve(self_, JsonIndexPath(JsonChildPath(path_, name), i), true);
            }
        }
    }

  private:
    SceneObject& self_;
    std::string path_;
};

void CheckSceneFieldNames(const JsonNode& fields, const std::string& path,
                          const std::vector<const char*>& names);

}  // namespace detail

// A reference to an object that must carry a component T (found as the object's first T).
template <class T>
class ComponentRef : public ObjectRef {
  public:
    using ObjectRef::ObjectRef;

    T* Get() const { return component_; }
    T* operator->() const { return component_; }
    explicit operator bool() const { return component_ != nullptr; }

    void Resolve(SceneObject& self, const std::string& fieldPath, bool required = false) {
        ObjectRef::Resolve(self, fieldPath, required);
        component_ = nullptr;
        SceneObject* target = Target();
        if (!target) return;
        component_ = target->template GetComponent<T>();
        if (!component_)
            throw SceneError(fieldPath + ": '" + Path() + "' has no " + std::string(T::kTypeName) +
                             " component");
    }

  private:
    T* component_ = nullptr;
};

// Base of the components that list their fields with Fields(); Derived names its type in kTypeName.
template <class Derived>
class SceneComponent : public Component {
  public:
    std::string_view TypeName() const override { return Derived::kTypeName; }

    void ReadFields(const JsonNode& fields, const std::string& path) override {
        detail::SceneFieldNames names;
        self().Fields(names);
        detail::CheckSceneFieldNames(fields, path, names.names);
        JsonReader reader(fields, path);
        self().Fields(reader);
    }
    void WriteFields(Json& out) const override {
        JsonWriter writer(out);
        const_cast<Derived&>(static_cast<const Derived&>(*this)).Fields(writer);
    }
    void ResolveReferences(const std::string& path) override {
        detail::SceneRefResolver resolver(Object(), path);
        self().Fields(resolver);
    }

  private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

// The engine's box collider: a box of `size` around `center`, both in the object's own units.
class BoxCollider : public SceneComponent<BoxCollider> {
  public:
    static constexpr const char* kTypeName = "BoxCollider";
    SceneVector3 center;
    SceneVector3 size{Vector3{1, 1, 1}};

    template <class Io>
    void Fields(Io& io) {
        io("center", center);
        io("size", size);
    }
};

}  // namespace thornvale
