/*
 * Keeps the process-wide registry of component descriptions, found by C++ type or by name. AddType
 * lets a class's Describe fill a new TypeInfo through a TypeBuilder, then enters it in both maps.
 * Lookups return pointers into the registry, or null when nothing matches. A separate counter of
 * field visits lets holders of derived values notice that a field may have been written.
 */
#include "engine/core/type_info.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace engine {
namespace {

// Descriptions of classes are facts of the program, shared by every engine instance.
struct TypeRegistry {
    // Owns the descriptions; byName only points at them. Each sits in its own allocation, so
    // growth of the map does not move it.
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::unordered_map<std::string, const TypeInfo*> byName;
};

TypeRegistry& Registry() {
    static TypeRegistry registry;
    return registry;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [&](const FieldInfo& f) { return f.name == fieldName; });
    return found == fields.end() ? nullptr : &*found;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    const auto found = std::find_if(methods.begin(), methods.end(),
                                    [&](const MethodInfo& m) { return m.name == methodName; });
    return found == methods.end() ? nullptr : &*found;
}

void TypeBuilder::AddMethod(MethodInfo method) {
    const auto known = std::find_if(info_.methods.begin(), info_.methods.end(),
                                    [&](const MethodInfo& m) { return m.name == method.name; });
    // Overwriting in place keeps one entry per name, so FindMethod gets the derived class's
    // version.
    if (known != info_.methods.end()) {
        *known = std::move(method);
    } else {
        info_.methods.push_back(std::move(method));
    }
}

namespace {
std::uint64_t g_fieldVisits = 0;
}  // namespace

std::uint64_t FieldVisitCount() {
    return g_fieldVisits;
}

void NoteFieldVisit() {
    ++g_fieldVisits;
}

namespace detail {

const TypeInfo* FindType(std::type_index type) {
    const auto& byType = Registry().byType;
    const auto found = byType.find(type);
    return found == byType.end() ? nullptr : found->second.get();
}

const TypeInfo& AddType(std::type_index type, std::string name,
                        std::function<std::unique_ptr<Component>()> create,
                        const std::function<void(TypeBuilder&)>& describe) {
    // RegisterType calls this only after FindType found nothing; adding a type twice would destroy
    // a description that others may still point to.
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    info->create = std::move(create);
    TypeBuilder builder(*info);
    describe(builder);
    TypeRegistry& registry = Registry();
    // Taken before the move below empties `info`; the object itself stays where it is.
    const TypeInfo& added = *info;
    registry.byName[added.name] = &added;
    registry.byType[type] = std::move(info);
    return added;
}

std::string DefaultTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    constexpr std::string_view kEnginePrefix = "engine::";
    if (name.starts_with(kEnginePrefix)) {
        name.erase(0, kEnginePrefix.size());
    }
    return name;
}

}  // namespace detail

const TypeInfo* FindTypeByName(std::string_view name) {
    const auto& byName = Registry().byName;
    // The map is keyed by std::string without a transparent hash, so the view is copied for the
    // lookup.
    const auto found = byName.find(std::string(name));
    return found == byName.end() ? nullptr : found->second;
}

}  // namespace engine
