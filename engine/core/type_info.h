#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

// Reflection of component classes: a type name, a factory, the serialisable fields and the
// methods callable by name (Invoke, SendMessage).
//
// A component class describes itself with a static Describe function; a class derived from
// another described class calls its base's Describe first:
//
//     class Spinner : public engine::Component {
//     public:
//         float speed = 90;
//         engine::Ref<engine::GameObject> target;
//         void Spin();
//         void OnHit(const std::string& who);
//         static void Describe(engine::TypeBuilder& type) {
//             engine::Component::Describe(type);
//             type.Field("speed", &Spinner::speed)
//                 .Field("target", &Spinner::target)
//                 .Method("Spin", &Spinner::Spin)
//                 .Method("OnHit", &Spinner::OnHit);
//         }
//     };
//
// The type is registered on its first AddComponent<T>() or by engine::RegisterType<T>() (which
// serialized files need before they name the type). The type name is the qualified C++ name
// without a leading "engine::" ("Transform", "CardGame::Spider::Card").
namespace engine {

class Component;
class GameObject;
class FieldVisitor;

// Access to a Ref<T> field whatever T is.
class RefAccess {
public:
    virtual ~RefAccess() = default;
    virtual Object* get() const = 0;
    // Accepts an object of the field's type, or, for a component field, a GameObject whose
    // component of that type is taken. Returns false (and leaves the field) when it does not fit.
    virtual bool set(Object* obj) = 0;
    // True when the field holds an asset (anything that is neither a GameObject nor a
    // component).
    virtual bool isAsset() const = 0;
    virtual const std::type_info& targetType() const = 0;
};

// Access to a std::vector<V> field.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t size() const = 0;
    virtual void resize(size_t count) = 0;
    virtual void VisitElement(size_t index, FieldVisitor& visitor) = 0;
};

// Reads or writes one field value; serialisers implement it. Each function gets the field's
// storage (or a temporary that is written back), so the same visitor reads and writes.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Int(int& value) = 0;
    virtual void Int64(long long& value) = 0;
    virtual void Float(float& value) = 0;
    virtual void Double(double& value) = 0;
    virtual void Bool(bool& value) = 0;
    virtual void String(std::string& value) = 0;
    virtual void Vec2(Vector2& value) = 0;
    virtual void Vec3(Vector3& value) = 0;
    virtual void Quat(Quaternion& value) = 0;
    virtual void Colour(Color& value) = 0;
    virtual void RectValue(Rect& value) = 0;
    // An enumeration, as its integer value.
    virtual void Enum(int& value) = 0;
    virtual void ObjectRef(RefAccess& ref) = 0;
    virtual void List(ListAccess& list) = 0;
};

template <class V>
void VisitValue(V& value, FieldVisitor& visitor);

namespace detail {

template <class T>
class TypedRefAccess final : public RefAccess {
public:
    explicit TypedRefAccess(Ref<T>& ref) : ref_(ref) {}
    Object* get() const override { return ref_.get(); }
    bool set(Object* obj) override;
    bool isAsset() const override {
        return !std::is_base_of_v<Component, T> && !std::is_same_v<T, GameObject>;
    }
    const std::type_info& targetType() const override { return typeid(T); }

private:
    Ref<T>& ref_;
};

template <class V>
class VectorAccess final : public ListAccess {
public:
    explicit VectorAccess(std::vector<V>& items) : items_(items) {}
    size_t size() const override { return items_.size(); }
    void resize(size_t count) override { items_.resize(count); }
    void VisitElement(size_t index, FieldVisitor& visitor) override {
        V element = items_[index];
        VisitValue(element, visitor);
        items_[index] = std::move(element);
    }

private:
    std::vector<V>& items_;
};

template <class>
inline constexpr bool kAlwaysFalse = false;

template <class>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class>
struct IsVector : std::false_type {};
template <class V>
struct IsVector<std::vector<V>> : std::true_type {};

}  // namespace detail

template <class V>
void VisitValue(V& value, FieldVisitor& visitor) {
    if constexpr (std::is_same_v<V, int>) {
        visitor.Int(value);
    } else if constexpr (std::is_same_v<V, long long> || std::is_same_v<V, long>) {
        long long wide = value;
        visitor.Int64(wide);
        value = static_cast<V>(wide);
    } else if constexpr (std::is_same_v<V, float>) {
        visitor.Float(value);
    } else if constexpr (std::is_same_v<V, double>) {
        visitor.Double(value);
    } else if constexpr (std::is_same_v<V, bool>) {
        visitor.Bool(value);
    } else if constexpr (std::is_same_v<V, std::string>) {
        visitor.String(value);
    } else if constexpr (std::is_same_v<V, Vector2>) {
        visitor.Vec2(value);
    } else if constexpr (std::is_same_v<V, Vector3>) {
        visitor.Vec3(value);
    } else if constexpr (std::is_same_v<V, Quaternion>) {
        visitor.Quat(value);
    } else if constexpr (std::is_same_v<V, Color>) {
        visitor.Colour(value);
    } else if constexpr (std::is_same_v<V, Rect>) {
        visitor.RectValue(value);
    } else if constexpr (std::is_enum_v<V>) {
        int number = static_cast<int>(value);
        visitor.Enum(number);
        value = static_cast<V>(number);
    } else if constexpr (detail::IsRef<V>::value) {
        detail::TypedRefAccess access(value);
        visitor.ObjectRef(access);
    } else if constexpr (detail::IsVector<V>::value) {
        detail::VectorAccess access(value);
        visitor.List(access);
    } else {
        static_assert(detail::kAlwaysFalse<V>, "unsupported field type");
    }
}

// Fields visited by name so far (a visit may write the field behind its setter): values kept from
// a component's fields are stale once this has moved.
std::uint64_t FieldVisitCount();
void NoteFieldVisit();

struct FieldInfo {
    std::string name;
    std::function<void(Component&, FieldVisitor&)> visit;
};

// A method callable by name. The argument is empty for a call without one (Invoke); a method
// that takes a parameter gets it from the std::any (int, float, bool, std::string, Object*),
// and a method without one ignores it.
struct MethodInfo {
    std::string name;
    std::function<void(Component&, const std::any&)> call;
    bool takesArgument = false;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Makes a new, unattached instance; empty for abstract classes.
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

// Collects the fields and methods in Describe.
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*field) {
        static_assert(std::is_base_of_v<Component, C>, "fields belong to components");
        info_.fields.push_back({std::move(name), [field](Component& owner, FieldVisitor& v) {
                                    NoteFieldVisit();
                                    static_cast<C&>(owner).FieldsVisited();
                                    VisitValue(static_cast<C&>(owner).*field, v);
                                }});
        return *this;
    }

    // A field of a record that the component holds ("config.size").
    template <class M, class R, class C>
    TypeBuilder& Field(std::string name, R C::*record, M R::*field) {
        static_assert(std::is_base_of_v<Component, C>, "fields belong to components");
        info_.fields.push_back(
            {std::move(name), [record, field](Component& owner, FieldVisitor& v) {
                 NoteFieldVisit();
                 static_cast<C&>(owner).FieldsVisited();
                 VisitValue((static_cast<C&>(owner).*record).*field, v);
             }});
        return *this;
    }

    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<Component, C>, "methods belong to components");
        AddMethod(
            {std::move(name),
             [method](Component& owner, const std::any&) { (static_cast<C&>(owner).*method)(); },
             false});
        return *this;
    }

    // A method with one parameter, taken by value or by const reference.
    template <class C, class P>
    TypeBuilder& Method(std::string name, void (C::*method)(P)) {
        static_assert(std::is_base_of_v<Component, C>, "methods belong to components");
        using Value = std::remove_cvref_t<P>;
        AddMethod({std::move(name),
                   [method](Component& owner, const std::any& argument) {
                       (static_cast<C&>(owner).*method)(ArgumentAs<Value>(argument));
                   },
                   true});
        return *this;
    }

private:
    template <class Value>
    static Value ArgumentAs(const std::any& argument) {
        if (!argument.has_value()) {
            return Value{};
        }
        if (const Value* value = std::any_cast<Value>(&argument)) {
            return *value;
        }
        if constexpr (std::is_same_v<Value, std::string>) {
            if (const char* const* text = std::any_cast<const char*>(&argument)) {
                return *text;
            }
        }
        throw std::bad_any_cast();
    }

    // A method registered again under the same name (a derived class overriding) replaces it.
    void AddMethod(MethodInfo method);

    TypeInfo& info_;
};

namespace detail {
const TypeInfo* FindType(std::type_index type);
const TypeInfo& AddType(std::type_index type, std::string name,
                        std::function<std::unique_ptr<Component>()> create,
                        const std::function<void(TypeBuilder&)>& describe);
std::string DefaultTypeName(const std::type_info& type);
}  // namespace detail

// Registers T (once; later calls return the same description).
template <class T>
const TypeInfo& RegisterType() {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    if (const TypeInfo* known = detail::FindType(typeid(T))) {
        return *known;
    }
    std::function<std::unique_ptr<Component>()> create;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        create = [] { return std::make_unique<T>(); };
    }
    return detail::AddType(typeid(T), detail::DefaultTypeName(typeid(T)), std::move(create),
                           [](TypeBuilder& builder) { T::Describe(builder); });
}

// The registered type with this name, or null.
const TypeInfo* FindTypeByName(std::string_view name);

}  // namespace engine
