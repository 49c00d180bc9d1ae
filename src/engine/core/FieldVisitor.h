#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Component;

/// Assigns a found component to a typed reference; false when the component is not of that type.
struct ComponentSlot {
    std::function<bool(Component*)> assign;
    std::string_view typeName;
    /// The component referenced now, or nullptr (for writers).
    std::function<Component*()> current = {};
};

/// A list of component references: `clear` then `append` each; append is false on a type mismatch.
struct ComponentListSlot {
    std::function<void()> clear;
    std::function<bool(Component*)> append;
    std::string_view typeName;
    /// The components referenced now, nullptr for a destroyed one (for writers).
    std::function<std::vector<Component*>()> current = {};
};

/// Walks the serialized fields of a component or record. A component declares each field once, in
/// `Component::Fields`, naming its member; the member's initializer is the default. The scene loader,
/// the inspector of tests and the message dispatch are visitors.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vec2& value) = 0;
    virtual void Field(std::string_view name, Vec3& value) = 0;
    /// Vectors of four, colours included (RGBA 0..1; a loader may accept "#RRGGBB[AA]").
    virtual void Field(std::string_view name, Vec4& value) = 0;
    virtual void Field(std::string_view name, std::vector<int>& value) = 0;
    virtual void Field(std::string_view name, std::vector<float>& value) = 0;
    virtual void Field(std::string_view name, std::vector<std::string>& value) = 0;
    virtual void Field(std::string_view name, std::vector<Vec3>& value) = 0;
    virtual void Field(std::string_view name, std::vector<Vec4>& value) = 0;
    virtual void Field(std::string_view name, Ref<Object>& value) = 0;
    virtual void Field(std::string_view name, std::vector<Ref<Object>>& value) = 0;
    virtual void ComponentRef(std::string_view name, const ComponentSlot& slot) = 0;
    virtual void ComponentRefs(std::string_view name, const ComponentListSlot& slot) = 0;
    /// An enumeration stored as an int; `names[i]` is the name of value i (a loader accepts both).
    virtual void Enum(std::string_view name, int& value, std::span<const std::string_view> names) = 0;

    /// A nested record; visit its fields between Begin and End when Begin returns true.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    /// A list of records: returns the element count to resize to (or `currentSize`), then each element
    /// is visited between BeginElement and EndElement.
    virtual std::size_t BeginRecordList(std::string_view name, std::size_t currentSize) = 0;
    virtual void BeginElement(std::size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndRecordList() = 0;

    /// An operation that scenes may bind by name (buttons, animation events). Not a stored field.
    virtual void Method(std::string_view name, const std::function<void()>& call) {
        (void)name;
        (void)call;
    }

    // Typed helpers that forward to the primitives above.

    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value, std::span<const std::string_view> names) {
        int raw = static_cast<int>(value);
        Enum(name, raw, names);
        value = static_cast<E>(raw);
    }

    template <class T>
    requires(std::is_base_of_v<engine::Component, T>) void Field(std::string_view name, Ref<T>& ref) {
        ComponentRef(name,
                     ComponentSlot{[&ref](engine::Component* c) {
                                       if (c == nullptr) {
                                           ref.Reset();
                                           return true;
                                       }
                                       auto* typed = dynamic_cast<T*>(c);
                                       if (typed == nullptr)
                                           return false;
                                       ref = Ref<T>(typed);
                                       return true;
                                   },
                                   TypeNameOf<T>(), [&ref]() -> engine::Component* { return ref.get(); }});
    }

    template <class T>
    requires(std::is_base_of_v<engine::Component, T>) void Field(std::string_view name,
                                                                 std::vector<Ref<T>>& refs) {
        ComponentRefs(name, ComponentListSlot{[&refs] { refs.clear(); },
                                              [&refs](engine::Component* c) {
                                                  auto* typed = dynamic_cast<T*>(c);
                                                  if (typed == nullptr && c != nullptr)
                                                      return false;
                                                  refs.emplace_back(typed);
                                                  return true;
                                              },
                                              TypeNameOf<T>(),
                                              [&refs] {
                                                  std::vector<engine::Component*> out;
                                                  for (const auto& r : refs)
                                                      out.push_back(r.get());
                                                  return out;
                                              }});
    }

    template <class R>
    requires requires(R r, FieldVisitor& v) { r.Fields(v); }
    void Field(std::string_view name, R& record) {
        if (BeginRecord(name)) {
            record.Fields(*this);
            EndRecord();
        }
    }

    template <class R>
    requires requires(R r, FieldVisitor& v) { r.Fields(v); }
    void Field(std::string_view name, std::vector<R>& records) {
        const std::size_t n = BeginRecordList(name, records.size());
        records.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            BeginElement(i);
            records[i].Fields(*this);
            EndElement();
        }
        EndRecordList();
    }

private:
    template <class T>
    static std::string_view TypeNameOf() {
        if constexpr (requires { T::kTypeName; }) {
            return T::kTypeName;
        } else {
            return "Component";
        }
    }
};

/// A visitor that ignores every field; derive and override what you look for.
class NullFieldVisitor : public FieldVisitor {
public:
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vec2&) override {}
    void Field(std::string_view, Vec3&) override {}
    void Field(std::string_view, Vec4&) override {}
    void Field(std::string_view, std::vector<int>&) override {}
    void Field(std::string_view, std::vector<float>&) override {}
    void Field(std::string_view, std::vector<std::string>&) override {}
    void Field(std::string_view, std::vector<Vec3>&) override {}
    void Field(std::string_view, std::vector<Vec4>&) override {}
    void Field(std::string_view, Ref<Object>&) override {}
    void Field(std::string_view, std::vector<Ref<Object>>&) override {}
    void ComponentRef(std::string_view, const ComponentSlot&) override {}
    void ComponentRefs(std::string_view, const ComponentListSlot&) override {}
    void Enum(std::string_view, int&, std::span<const std::string_view>) override {}
    bool BeginRecord(std::string_view) override { return false; }
    void EndRecord() override {}
    std::size_t BeginRecordList(std::string_view, std::size_t currentSize) override { return currentSize; }
    void BeginElement(std::size_t) override {}
    void EndElement() override {}
    void EndRecordList() override {}
    using FieldVisitor::Field;
};

}  // namespace engine
