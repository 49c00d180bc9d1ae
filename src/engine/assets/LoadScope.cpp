/*
 * Collects the ids and references of one file while its objects are being built, then turns the
 * references into pointers. The functions that add references only queue a copy of the JSON value
 * with the place to write to, so a reference may name something that comes later in the file.
 * Resolve takes each entry through Find, which looks up an id or walks a path, and through
 * FindObject or FindComponent, which check the kind of what was found.
 */
#include "engine/assets/LoadScope.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/json/JsonFieldReader.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr std::string_view kExpectedReference =
    "expected a reference (\"@/Path\", \"@/Path#Type\", \"@./Child\" or {\"ref\": \"id\"}) or null";

/// A path reference split up: "@/A/B#Type" is absolute, path "A/B", type "Type".
struct PathRef {
    bool absolute = false;
    std::string_view path;
    std::string_view type;
    bool hasType = false;
};

// Accepts an empty path, or names separated by single slashes: "A/B" passes, while "/A", "A//B"
// and "A/" fail because a part has no characters.
bool ValidPath(std::string_view path) {
    if (path.empty())
        return true;
    std::size_t part = 0;
    for (char c : path) {
        if (c == '/') {
            if (part == 0)
                return false;
            part = 0;
        } else {
            ++part;
        }
    }
    return part > 0;
}

// Splits off "#Type" before looking at the path, so "@/A/B#Type" gives type "Type" and then path
// "A/B". "@." and "@/" are valid with an empty path; "@./" and a trailing "#" are not. The views
// in the result point into the text, which must outlive them.
bool SplitPathRef(std::string_view text, PathRef& out) {
    if (text.size() < 2 || text[0] != '@')
        return false;
    std::string_view body = text.substr(1);
    if (const auto hash = body.find('#'); hash != std::string_view::npos) {
        out.type = body.substr(hash + 1);
        out.hasType = true;
        body = body.substr(0, hash);
        if (out.type.empty())
            return false;
    }
    if (body.starts_with("/")) {
        out.absolute = true;
        out.path = body.substr(1);
    } else if (body == ".") {
        out.path = {};
    } else if (body.starts_with("./")) {
        out.path = body.substr(2);
        if (out.path.empty())
            return false;
    } else {
        return false;
    }
    return ValidPath(out.path);
}

std::string Quoted(const json& v) {
    return v.is_string() ? "\"" + v.get<std::string>() + "\"" : v.dump();
}

}  // namespace

LoadScope::LoadScope(std::string file, const ComponentRegistry& registry)
    : file_(std::move(file)), registry_(registry) {}

bool LoadScope::AddId(const std::string& id, Object* object, Component* component, const std::string& path,
                      std::string& outError) {
    if (!ids_.emplace(id, Target{object, component}).second) {
        outError = JsonFieldReader::FormatError(file_, path, "the id \"" + id + "\" is used twice");
        return false;
    }
    return true;
}

// Checks only the shape of a reference; whether its target exists is left to Resolve. Null counts
// as a valid reference, in a list too.
std::string LoadScope::CheckForm(const json& v, bool list, std::string& inOutPath) {
    if (list) {
        if (!v.is_array())
            return "expected an array of references";
        // Elements are checked with list off, so a list inside a list is refused. A bad third
        // element adds "/2" to the path.
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::string unused;
            if (std::string why = CheckForm(v[i], false, unused); !why.empty()) {
                inOutPath += "/" + std::to_string(i);
                return why;
            }
        }
        return {};
    }
    if (v.is_null())
        return {};
    if (v.is_string()) {
        PathRef parts;
        return SplitPathRef(v.get_ref<const std::string&>(), parts) ? std::string()
                                                                    : std::string(kExpectedReference);
    }
    if (v.is_object() && v.size() == 1 && v.contains("ref") && v["ref"].is_string() &&
        !v["ref"].get_ref<const std::string&>().empty())
        return {};
    return std::string(kExpectedReference);
}

// self is kept so that "@." and "@./Child" can be followed later. target is a raw pointer to the
// field to fill, so that field must stay alive and in place until Resolve has run.
void LoadScope::AddObjectRef(const json& v, std::string path, Object* self, Ref<Object>* target) {
    Pending p{Kind::Object, v, std::move(path), self};
    p.object = target;
    pending_.push_back(std::move(p));
}

void LoadScope::AddObjectRefs(const json& v, std::string path, Object* self,
                              std::vector<Ref<Object>>* target) {
    Pending p{Kind::Objects, v, std::move(path), self};
    p.objects = target;
    pending_.push_back(std::move(p));
}

void LoadScope::AddComponentRef(const json& v, std::string path, Object* self, ComponentSlot slot) {
    Pending p{Kind::Component, v, std::move(path), self};
    p.slot = std::move(slot);
    pending_.push_back(std::move(p));
}

void LoadScope::AddComponentRefs(const json& v, std::string path, Object* self, ComponentListSlot slot) {
    Pending p{Kind::Components, v, std::move(path), self};
    p.list = std::move(slot);
    pending_.push_back(std::move(p));
}

// Expects a value that CheckForm accepted, because the id and the path text are read without
// another check. On success out holds an object or a component, or neither for null.
bool LoadScope::Find(const json& v, Object* self, Target& out, std::string& outMessage) const {
    out = {};
    if (v.is_null())
        return true;
    if (v.is_object()) {
        const std::string& id = v["ref"].get_ref<const std::string&>();
        const auto it = ids_.find(id);
        if (it == ids_.end()) {
            outMessage = "nothing has the id \"" + id + "\"";
            return false;
        }
        out = it->second;
        return true;
    }
    const std::string& text = v.get_ref<const std::string&>();
    PathRef ref;
    SplitPathRef(text, ref);
    Object* found = nullptr;
    if (!ref.absolute) {
        found = self;
        if (found && !ref.path.empty()) {
            Transform* t = found->transform().Find(ref.path);
            found = t ? &t->object() : nullptr;
        }
    } else if (prefabRoot_ != nullptr) {
        // In a prefab, paths begin below the root: "@/Arm" looks for Arm under it, and "@/" alone
        // is the root itself.
        found = prefabRoot_;
        if (!ref.path.empty()) {
            Transform* t = found->transform().Find(ref.path);
            found = t ? &t->object() : nullptr;
        }
    } else {
        // In a scene the first part names a root and the rest is searched below it: "Root/A/B"
        // gives head "Root", then "A/B". Without a slash, substr with npos takes the whole path.
        // Among roots of the same name, the first live one added wins.
        const auto slash = ref.path.find('/');
        const std::string_view head = ref.path.substr(0, slash);
        for (Object* root : roots_) {
            if (root->alive() && root->name() == head) {
                found = root;
                break;
            }
        }
        if (found && slash != std::string_view::npos) {
            Transform* t = found->transform().Find(ref.path.substr(slash + 1));
            found = t ? &t->object() : nullptr;
        }
    }
    if (found == nullptr) {
        const std::string_view where = ref.hasType ? std::string_view(text).substr(0, text.find('#')) : text;
        outMessage = "no object at \"" + std::string(where) + "\"";
        return false;
    }
    if (ref.hasType) {
        // Compares the registered name, with typeName() standing in when the registry has none.
        // Only out.component is set, which is how the callers tell a component from an object.
        for (const auto& c : found->components()) {
            std::string_view name = registry_.NameOf(*c);
            if (name.empty())
                name = c->typeName();
            if (name == ref.type) {
                out.component = c.get();
                return true;
            }
        }
        outMessage = "no " + std::string(ref.type) + " on \"" + text.substr(0, text.find('#')) + "\"";
        return false;
    }
    out.object = found;
    return true;
}

bool LoadScope::FindObject(const json& v, Object* self, Object*& out, std::string& outMessage) const {
    Target target;
    if (!Find(v, self, target, outMessage))
        return false;
    if (target.component != nullptr) {
        outMessage = Quoted(v) + " names a component, expected an object";
        return false;
    }
    out = target.object;
    return true;
}

// assign both judges whether a component fits and is the only thing here that stores it, so the
// first call that returns true must end the search.
bool LoadScope::FindComponent(const json& v, Object* self, const std::function<bool(Component*)>& assign,
                              std::string_view typeName, std::string& outMessage) const {
    Target target;
    if (!Find(v, self, target, outMessage))
        return false;
    if (target.component != nullptr) {
        if (assign(target.component))
            return true;
        std::string_view actual = registry_.NameOf(*target.component);
        if (actual.empty())
            actual = target.component->typeName();
        outMessage = Quoted(v) + " is a " + std::string(actual) + ", expected a " + std::string(typeName);
        return false;
    }
    if (target.object == nullptr)
        return assign(nullptr);
    // An object stands for its first component that fits.
    for (const auto& c : target.object->components()) {
        if (assign(c.get()))
            return true;
    }
    outMessage = "no " + std::string(typeName) + " on " + Quoted(v);
    return false;
}

// Stops at the first failure; references handled before it have already been written. The queue is
// emptied on both outcomes, so no pointer to a field is kept after the call.
bool LoadScope::Resolve(std::string& outError) {
    std::string message;
    for (Pending& p : pending_) {
        std::string path = p.path;
        bool ok = true;
        switch (p.kind) {
            case Kind::Object: {
                Object* found = nullptr;
                ok = FindObject(p.value, p.self, found, message);
                if (ok)
                    *p.object = Ref<Object>(found);
                break;
            }
            case Kind::Objects: {
                // Gathered in a local list first, so the target list changes only when every
                // element was found.
                std::vector<Ref<Object>> found;
                for (std::size_t i = 0; ok && i < p.value.size(); ++i) {
                    Object* o = nullptr;
                    ok = FindObject(p.value[i], p.self, o, message);
                    if (ok)
                        found.emplace_back(o);
                    else
                        path += "/" + std::to_string(i);
                }
                if (ok)
                    *p.objects = std::move(found);
                break;
            }
            case Kind::Component:
                ok = FindComponent(p.value, p.self, p.slot.assign, p.slot.typeName, message);
                break;
            case Kind::Components:
                p.list.clear();
                // append is called once per element, in file order, after clear. The loop ends at
                // the first failure, so path gains a single index such as "/2".
                for (std::size_t i = 0; ok && i < p.value.size(); ++i) {
                    ok = FindComponent(p.value[i], p.self, p.list.append, p.list.typeName, message);
                    if (!ok)
                        path += "/" + std::to_string(i);
                }
                break;
        }
        if (!ok) {
            outError = JsonFieldReader::FormatError(file_, path, message);
            pending_.clear();
            return false;
        }
    }
    pending_.clear();
    return true;
}

}  // namespace engine
