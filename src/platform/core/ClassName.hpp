#pragma once
// Plain class names for logs and the automation driver ("MainMenuController").
#include <string>
#include <typeindex>

namespace skyramp {

// The unqualified class name of a type, namespaces removed.
std::string ClassNameOf(std::type_index type);

template <typename T>
std::string ClassNameOf(const T& obj) {
  return ClassNameOf(std::type_index(typeid(obj)));
}

}  // namespace skyramp
