#pragma once

#include "util/error_report.h"

#include <emscripten/val.h>

#include <exception>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace web {

// Runs `work`, giving its failure as the text the window's error box shows; empty when it
// succeeds.
template <typename Work> std::string FailureText(Work&& work) {
    try {
        work();
        return {};
    } catch (const std::bad_alloc&) {
        return util::ErrorReportText("Out of memory");
    } catch (const std::exception& failure) {
        return util::ErrorReportText(failure.what());
    }
}

// A C++ exception that leaves a bound call reaches JavaScript as a bare number, so every call
// the worker makes is bound through Guarded: its answer, or {failed: text} when it throws. The
// worker makes that text the request's error.
template <typename Call> emscripten::val AnswerOrFailure(Call&& call) {
    emscripten::val answer = emscripten::val::undefined();
    const std::string failure = FailureText([&] {
        if constexpr (std::is_void_v<std::invoke_result_t<Call>>) {
            call();
        } else {
            answer = emscripten::val(call());
        }
    });
    if (failure.empty()) {
        return answer;
    }
    emscripten::val failed = emscripten::val::object();
    failed.set("failed", failure);
    return failed;
}

template <auto Method, typename Result, typename Class, typename... Args>
constexpr auto GuardedOf(Result (Class::*)(Args...)) {
    return +[](Class& object, Args... args) {
        return AnswerOrFailure([&] { return (object.*Method)(std::forward<Args>(args)...); });
    };
}

template <auto Method, typename Result, typename Class, typename... Args>
constexpr auto GuardedOf(Result (Class::*)(Args...) const) {
    return +[](Class& object, Args... args) {
        return AnswerOrFailure([&] { return (object.*Method)(std::forward<Args>(args)...); });
    };
}

template <auto Function, typename Result, typename... Args>
constexpr auto GuardedOf(Result (*)(Args...)) {
    return +[](Args... args) {
        return AnswerOrFailure([&] { return Function(std::forward<Args>(args)...); });
    };
}

// `Function`, a member function or a free one, as embind binds it, answering as AnswerOrFailure.
template <auto Function> constexpr auto Guarded() {
    return GuardedOf<Function>(Function);
}

} // namespace web
