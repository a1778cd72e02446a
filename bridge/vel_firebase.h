#pragma once

// What the Firebase wrapper calls the match of a dynamic link.
class VelFirebase {
public:
    enum class MatchType { None = 0, Weak = 1, Default = 2, Unique = 3 };
};
