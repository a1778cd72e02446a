#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// An ordered list of handlers that lives for the whole process, with identity: a handler is an
// object and one of its member functions, or a free function. Adding appends; removing takes out
// the last equal registration (nothing when there is none); a handler added twice runs twice.
// A raise calls the handlers of the list as it was when the raise began, in the order they were
// added, except that a handler removed during the raise is not called after its removal. A
// handler that throws stops the raise. Main thread only.
template <typename... Args>
class StaticEvent {
public:
    using Function = void (*)(Args...);

    template <typename T, typename Method>
    void Add(T* target, Method method) {
        Append(std::make_shared<MemberHandler<T, Method>>(target, method));
    }
    void Add(Function function) { Append(std::make_shared<FunctionHandler>(function)); }

    template <typename T, typename Method>
    void Remove(T* target, Method method) {
        RemoveLast(MemberHandler<T, Method>(target, method));
    }
    void Remove(Function function) { RemoveLast(FunctionHandler(function)); }

    bool HasHandlers() const { return !handlers_->empty(); }
    std::size_t Count() const { return handlers_->size(); }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = handlers_;
        for (const auto& handler : *snapshot) {
            if (handler->registered) {
                handler->Call(args...);
            }
        }
    }

private:
    struct Handler {
        virtual ~Handler() = default;
        virtual void Call(Args... args) const = 0;
        virtual bool Same(const Handler& other) const = 0;
        bool registered = true;
    };

    template <typename T, typename Method>
    struct MemberHandler final : Handler {
        MemberHandler(T* target, Method method) : target(target), method(method) {}
        void Call(Args... args) const override { (target->*method)(args...); }
        bool Same(const Handler& other) const override {
            const auto* member = dynamic_cast<const MemberHandler*>(&other);
            return member != nullptr && member->target == target && member->method == method;
        }
        T* target;
        Method method;
    };

    struct FunctionHandler final : Handler {
        explicit FunctionHandler(Function function) : function(function) {}
        void Call(Args... args) const override { function(args...); }
        bool Same(const Handler& other) const override {
            const auto* free = dynamic_cast<const FunctionHandler*>(&other);
            return free != nullptr && free->function == function;
        }
        Function function;
    };

    using List = std::vector<std::shared_ptr<Handler>>;

    void Append(std::shared_ptr<Handler> handler) {
        auto list = std::make_shared<List>(*handlers_);
        list->push_back(std::move(handler));
        handlers_ = std::move(list);
    }

    void RemoveLast(const Handler& wanted) {
        const auto found = std::find_if(handlers_->rbegin(), handlers_->rend(),
                                        [&](const auto& handler) { return handler->Same(wanted); });
        if (found == handlers_->rend()) {
            return;
        }
        (*found)->registered = false;
        auto list = std::make_shared<List>(*handlers_);
        list->erase(list->begin() + (std::distance(found, handlers_->rend()) - 1));
        handlers_ = std::move(list);
    }

    std::shared_ptr<const List> handlers_ = std::make_shared<const List>();
};
