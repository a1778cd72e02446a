/*
 * Converts undo steps to JSON and back. Writing runs from SerializeStepList through each step's
 * virtual Serialize down to its operations. Reading runs the same way in reverse: MakeStep picks
 * the class from the type number, then that object's Deserialize fills itself from the body. The
 * shape and range checks made here throw FormatError, so a bad value stops the whole read.
 */
#include "cards/spider/steps.h"

namespace CardGame::Spider {

namespace {

const Json& Member(const Json& value, const char* key) {
    if (!value.is_object() || !value.contains(key)) {
        throw FormatError(std::string("missing \"") + key + "\"");
    }
    return value.at(key);
}

// ComStep (0) has no case, so it is refused just like an unknown number. A new step type needs a
// case here, or lists that contain it can be written but not read back.
std::shared_ptr<SpiderStep> MakeStep(int type) {
    switch (static_cast<SpiderStep::StepType>(type)) {
        case SpiderStep::StepType::UserStep:
            return std::make_shared<UserStep>();
        case SpiderStep::StepType::MagicStep:
            return std::make_shared<MagicStep>();
        case SpiderStep::StepType::ShuffleStep:
            return std::make_shared<ShuffleStep>();
        case SpiderStep::StepType::WinAnimationStep:
            return std::make_shared<WinAnimationStep>();
        default:
            throw FormatError("unknown step type " + std::to_string(type));
    }
}

}  // namespace

Json SpiderStep::Serialize() const {
    Json list = Json::array();
    for (size_t i = 0; i < operations.size(); ++i) {
        list.push_back(SerializeOperationEntry(OperationAt(i)));
    }
    Json value = Json::object();
    value["o"] = std::move(list);
    value["s"] = scoreHints;
    return value;
}

void SpiderStep::Deserialize(Table& table, const Json& value) {
    const int hints = ReadIntMember(value, "s");
    if (hints < 0) {
        throw FormatError("negative score hints " + std::to_string(hints));
    }
    scoreHints = static_cast<uint32_t>(hints);
    const Json& list = Member(value, "o");
    if (!list.is_array()) {
        throw FormatError("\"o\" is not an array");
    }
    using Type = SpiderOperation::OperationType;
    // The braces name the operation types accepted at the top level of a step. The assign below
    // then replaces any operations the step already held.
    const OperationList read = ReadOperationEntries(
        table, list, {Type::Group, Type::Flip, Type::PileTrans, Type::Snapshot, Type::Error},
        "a step");
    operations.assign(read.begin(), read.end());
}

Json UserStep::Serialize() const {
    Json value = SpiderStep::Serialize();
    value["t"] = static_cast<int>(solutionType);
    return value;
}

void UserStep::Deserialize(Table& table, const Json& value) {
    SpiderStep::Deserialize(table, value);
    const int solution = ReadIntMember(value, "t");
    // The enumerators run from 0 to 5 without gaps, so two bounds are enough. A value added after
    // Magic must take its place as the upper limit.
    if (solution < 0 || solution > static_cast<int>(UserSolutionType::Magic)) {
        throw FormatError("unknown solution type " + std::to_string(solution));
    }
    solutionType = static_cast<UserSolutionType>(solution);
}

Json SerializeStepList(const StepList& steps) {
    Json list = Json::array();
    for (const auto& step : steps) {
        Json entry = Json::object();
        // JSON keys are text, so the type number is written as a string: a UserStep becomes {"1":
        // {...}}.
        entry[std::to_string(static_cast<int>(step->type()))] = step->Serialize();
        list.push_back(std::move(entry));
    }
    return list;
}

StepList DeserializeStepList(Table& table, const Json& value) {
    if (!value.is_array()) {
        throw FormatError("the step list is not an array");
    }
    StepList steps;
    for (const Json& entry : value) {
        if (!entry.is_object()) {
            throw FormatError("a step entry is not an object");
        }
        // An entry with several keys gives one step for each, and an empty object gives none. The
        // list is local, so a throw midway hands the caller no partial history.
        for (const auto& [key, body] : entry.items()) {
            auto step = MakeStep(ParseTypeKey(key));
            step->Deserialize(table, body);
            steps.push_back(std::move(step));
        }
    }
    return steps;
}

}  // namespace CardGame::Spider
