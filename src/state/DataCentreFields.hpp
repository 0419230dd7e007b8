#pragma once
// Every DataCentre field by its name, for tools that address the state by
// name: the automation driver's `state` and `set`, state dumps.
//
// A field refers straight to the static it names, so a read sees the live
// value and a write changes the game's state (nothing is saved).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace skyramp {

// Where a field lives: a scalar of one of the four stored types, or an array.
using DataCentreFieldRef = std::variant<int32_t*, float*, bool*, std::string*, std::span<int32_t>,
                                        std::span<float>, std::span<bool>>;

struct DataCentreField {
  std::string_view name;
  DataCentreFieldRef ref;
  bool stored = true;  // kept in the save by Save()

  bool isArray() const { return ref.index() >= 4; }
  // Element count of an array; 1 for a scalar.
  std::size_t size() const;
  // "int", "float", "bool" or "text" (of the elements, for an array).
  std::string_view typeName() const;
};

// All fields, in declaration order of DataCentre.
std::span<const DataCentreField> DataCentreFields();

// nullptr when there is no field of that name (names are case-sensitive,
// exactly as the save keys).
const DataCentreField* FindDataCentreField(std::string_view name);

}  // namespace skyramp
