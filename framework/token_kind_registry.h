// Process-wide two-way table of token kind numbers and names, shared by every
// module that produces or consumes tokens.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class TokenKindRegistry {
  public:
    // Every module that uses token kinds keeps one static User; the first one
    // constructed creates the registry and the last one destroyed frees it, so
    // static objects of any module may register kinds in their constructors.
    class User {
      public:
        User() { AddUser(); }
        ~User() { RemoveUser(); }
        User(const User&) = delete;
        User& operator=(const User&) = delete;
    };

    static void AddUser();
    static void RemoveUser();
    static void Create();

    // A known name keeps its number whatever number is asked for; number 0
    // asks for the lowest free one.
    static std::int32_t RegisterKind(const std::string& name, std::int32_t number);
    // 0 for an unknown name (the same as "Bad"). Takes no lock.
    static std::int32_t FindKind(const std::string& name);
    // Lowest number of 0..255 not registered, 0 when all are taken. Takes no lock.
    static std::int32_t FirstFreeKind();
    static void Clear();

  private:
    std::map<std::int32_t, std::string> byNumber_;
    std::map<std::string, std::int32_t> byName_;
};
