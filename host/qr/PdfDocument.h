#pragma once
// A PDF file written object by object as it is made: each object's offset is kept for the
// cross-reference table that ends the file.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TPdfDocument {
 public:
  // write takes each piece of the file in turn, and throws when it cannot be written.
  explicit TPdfDocument(std::function<void(const char*, std::size_t)> write);

  // A number for an object written later; objects may refer to it before.
  int NewObject();
  // The object, its body a dictionary, an array or any other PDF value.
  void Write(int object, std::string_view body);
  // A stream object: entries are its dictionary's entries but its length and filter; its data is
  // compressed.
  void WriteStream(int object, std::string_view entries, std::string_view data);
  // The cross-reference table and the trailer, then every byte still held.
  void Finish(int catalog, int info);

 private:
  std::function<void(const char*, std::size_t)> write_;
  std::string held_;                  // written to the file in large pieces
  std::size_t offset_ = 0;            // of the end of held_ in the file
  std::vector<std::size_t> offsets_;  // of each object, counted from 1
  std::string compressed_;

  void Put(std::string_view bytes);
  void Begin(int object);
};
