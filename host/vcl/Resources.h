#pragma once
// Text resources compiled into a library (form and report definitions), found by name while that
// library is loaded.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

struct TDfmObject;

class TResourceRegistration {
 public:
  TResourceRegistration(const char* name, const unsigned char* data, std::size_t size);
  ~TResourceRegistration();
  TResourceRegistration(const TResourceRegistration&) = delete;
  TResourceRegistration& operator=(const TResourceRegistration&) = delete;

 private:
  std::string name_;
};

// The resource of that name, compared without regard to case.
std::optional<std::string> FindResource(const std::string& name);
// The resource of that name read as a definition, parsed once while it stays registered; null
// when there is none. Throws EReadError naming the resource and the line.
std::shared_ptr<const TDfmObject> FindDefinition(const std::string& name);
