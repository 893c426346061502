// Grid conventions and small helpers: neighbours, bounds, square flat arrays, sequence picks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/random_source.h"
#include "platform/vector.h"

namespace QFrame {

using platform::Vector2Int;

// A rectangular array indexed [x][y]: `Rows()` is the size of the first dimension, `Cols()` of
// the second. Stored flat with [x][y] at x × Cols() + y. `operator[]` does not check bounds;
// `At` does (std::out_of_range).
template <typename T>
class Array2D {
  static_assert(!std::is_same_v<T, bool>, "Array2D<bool> cannot hand out rows; use char");

 public:
  Array2D() = default;
  // Negative sizes are an error (std::invalid_argument). Elements start as T's default.
  Array2D(int rows, int cols) : rows_(rows), cols_(cols) {
    if (rows < 0 || cols < 0) throw std::invalid_argument("Array dimensions must not be negative.");
    cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  }

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  std::span<T> operator[](int x) { return std::span<T>(cells_).subspan(Offset(x, 0), Width()); }
  std::span<const T> operator[](int x) const { return std::span<const T>(cells_).subspan(Offset(x, 0), Width()); }

  T& At(int x, int y) { return cells_[CheckedOffset(x, y)]; }
  const T& At(int x, int y) const { return cells_[CheckedOffset(x, y)]; }

  // Every element, [0][0], [0][1], … row after row.
  std::span<T> Data() { return cells_; }
  std::span<const T> Data() const { return cells_; }

  bool operator==(const Array2D&) const = default;

 private:
  std::size_t Width() const { return static_cast<std::size_t>(cols_); }
  std::size_t Offset(int x, int y) const { return static_cast<std::size_t>(x) * Width() + static_cast<std::size_t>(y); }
  std::size_t CheckedOffset(int x, int y) const {
    if (x < 0 || x >= rows_ || y < 0 || y >= cols_)
      throw std::out_of_range("Index was outside the bounds of the array.");
    return Offset(x, y);
  }

  int rows_ = 0;
  int cols_ = 0;
  std::vector<T> cells_;
};

// A flat array the square-array helpers accept: std::vector, std::span, std::array.
template <typename R>
concept FlatArray = std::ranges::random_access_range<R> && std::ranges::sized_range<R>;

// Helpers over cells, direction codes and square flat arrays. A square flat array of n × n
// elements is laid out column by column: the cell (x, y) sits at index x × n + y.
// Direction codes: 0 down, 1 left, 2 right, 3 up; −1 for "not a neighbour".
namespace Extend {

int DistenceMHD(Vector2Int a, Vector2Int b);

// Left, up, right, down, with no bounds filtering.
std::array<Vector2Int, 4> GetNeighbors(Vector2Int cell);

bool IsNeighbor(Vector2Int start, Vector2Int target);

// The neighbour in direction `toward`; the cell itself for any other code.
Vector2Int GetNeighborTowardPostion(Vector2Int cell, int toward);

// Tests dy = −1, dy = +1, dx = +1, dx = −1 in that order, so a diagonal target gets the
// vertical code; −1 when none matches.
int GetNeighborDirection(Vector2Int start, Vector2Int target);

bool IsValidCoordinate(Vector2Int cell, int length);

// The side n of a square of `count` elements (single-precision square root, truncated);
// std::invalid_argument "The length of the array is not a perfect square." otherwise.
int SquareSide(std::size_t count);

// The flat index of `cell` in a square of side n; std::out_of_range when the cell is outside.
std::size_t SquareIndex(Vector2Int cell, int side);

// The cell of flat index `index` in a square of side n (no range test beyond n > 0:
// std::out_of_range for an empty square).
Vector2Int SquareCell(std::ptrdiff_t index, int side);

template <FlatArray R>
int Length2D(const R& array) {
  return SquareSide(std::ranges::size(array));
}

template <FlatArray R>
bool IsValidCoordinate(Vector2Int cell, const R& array) {
  return IsValidCoordinate(cell, Length2D(array));
}

template <typename T>
bool IsValidCoordinate(Vector2Int cell, const Array2D<T>& array) {
  return cell.x >= 0 && cell.x < array.Rows() && cell.y >= 0 && cell.y < array.Cols();
}

// The element at `cell`; a cell outside the square is std::out_of_range, even when its flat
// index x × n + y would fall inside the array.
template <FlatArray R>
std::ranges::range_value_t<R> Get2D(const R& array, Vector2Int cell) {
  return std::ranges::begin(array)[SquareIndex(cell, Length2D(array))];
}

// Stores `value` at `cell`; a cell outside the square is std::out_of_range.
template <FlatArray R>
void Set2D(R&& array, Vector2Int cell, const std::ranges::range_value_t<R>& value) {
  std::ranges::begin(array)[SquareIndex(cell, Length2D(array))] = value;
}

template <FlatArray R>
Vector2Int IndexTo2D(const R& array, std::ptrdiff_t index) {
  return SquareCell(index, Length2D(array));
}

// The cell of the first element equal to `value`, scanning from index 0; (−1, −1) when absent.
template <FlatArray R>
Vector2Int IndexOf2D(const R& array, const std::ranges::range_value_t<R>& value) {
  const int side = Length2D(array);
  auto first = std::ranges::begin(array);
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(std::ranges::size(array)); ++i) {
    if (first[i] == value) return SquareCell(i, side);
  }
  return {-1, -1};
}

// Element i of the flat square goes to [i div n][i mod n].
template <FlatArray R>
Array2D<std::ranges::range_value_t<R>> ToTwoDArray(const R& array) {
  const int side = Length2D(array);
  Array2D<std::ranges::range_value_t<R>> result(side, side);
  std::ranges::copy(array, result.Data().begin());
  return result;
}

// Element [i][j] goes to index i × cols + j.
template <typename T>
std::vector<T> ToOneDArray(const Array2D<T>& array) {
  return std::vector<T>(array.Data().begin(), array.Data().end());
}

template <typename T>
const T& Get(const Array2D<T>& array, Vector2Int cell) {
  return array.At(cell.x, cell.y);
}

template <typename T>
void Set(Array2D<T>& array, Vector2Int cell, T value) {
  array.At(cell.x, cell.y) = std::move(value);
}

// Sets every element to T's default.
template <typename T>
void ClearArray(Array2D<T>& array) {
  for (T& element : array.Data()) element = T{};
}

// A lazy pass over a source that yields each element whose key has not been seen yet, in source
// order (the first occurrence wins). Keys are compared with ==, through a hash set when the key
// type has a std::hash. A single-pass (input) range: each begin() starts a fresh pass. An lvalue
// source (R is a reference) is referred to, an rvalue one is owned.
template <typename R, typename KeySelector>
class DistinctByView {
  using Source = std::remove_reference_t<R>;
  using Stored = std::conditional_t<std::is_lvalue_reference_v<R>, Source*, Source>;
  using SourceIterator = decltype(std::begin(std::declval<Source&>()));
  using Reference = decltype(*std::declval<SourceIterator&>());
  using Key = std::remove_cvref_t<std::invoke_result_t<KeySelector&, Reference>>;
  static constexpr bool kHashable = requires(const Key& key) { std::hash<Key>{}(key); };
  using SeenKeys = std::conditional_t<kHashable, std::unordered_set<Key>, std::vector<Key>>;

 public:
  DistinctByView(Stored source, KeySelector keySelector)
      : source_(std::move(source)), keySelector_(std::move(keySelector)) {}

  class Iterator {
   public:
    using iterator_concept = std::input_iterator_tag;
    using value_type = std::remove_cvref_t<Reference>;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(DistinctByView* view, SourceIterator current) : view_(view), current_(std::move(current)) { SkipSeen(); }

    Reference operator*() const { return *current_; }
    Iterator& operator++() {
      ++current_;
      SkipSeen();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return current_ == std::end(view_->Base()); }

   private:
    void SkipSeen() {
      for (; current_ != std::end(view_->Base()); ++current_) {
        if (MarkSeen(std::invoke(view_->keySelector_, *current_))) return;
      }
    }
    // Records `key`; false when it was seen before.
    bool MarkSeen(Key key) {
      if constexpr (kHashable) {
        return seen_.insert(std::move(key)).second;
      } else {
        for (const Key& seen : seen_) {
          if (seen == key) return false;
        }
        seen_.push_back(std::move(key));
        return true;
      }
    }

    DistinctByView* view_ = nullptr;
    SourceIterator current_{};
    SeenKeys seen_;
  };

  Iterator begin() { return Iterator(this, std::begin(Base())); }
  std::default_sentinel_t end() const { return {}; }

 private:
  Source& Base() {
    if constexpr (std::is_lvalue_reference_v<R>) {
      return *source_;
    } else {
      return source_;
    }
  }

  Stored source_;
  KeySelector keySelector_;
};

// Lazily yields, in source order, each element whose key has not been yielded before. An lvalue
// source is referred to, not copied, and must outlive the pass; an rvalue source is kept.
template <typename R, typename KeySelector>
auto DistinctBy(R&& source, KeySelector keySelector) {
  if constexpr (std::is_lvalue_reference_v<R>) {
    return DistinctByView<R, KeySelector>(&source, std::move(keySelector));
  } else {
    return DistinctByView<R, KeySelector>(std::forward<R>(source), std::move(keySelector));
  }
}

// The zero-based position of the earliest element with the smallest key (operator<). Walks the
// whole source starting with the first element as the best; std::out_of_range when empty.
template <std::ranges::input_range R, typename KeySelector>
int MinIndex(R&& source, KeySelector keySelector) {
  auto current = std::ranges::begin(source);
  if (current == std::ranges::end(source)) throw std::out_of_range("The sequence contains no elements.");
  auto bestKey = std::invoke(keySelector, *current);
  int bestIndex = 0;
  for (int index = 0; current != std::ranges::end(source); ++current, ++index) {
    auto key = std::invoke(keySelector, *current);
    if (key < bestKey) {
      bestKey = std::move(key);
      bestIndex = index;
    }
  }
  return bestIndex;
}

// The earliest element with the smallest key, by the rule of MinIndex; std::out_of_range when empty.
template <std::ranges::forward_range R, typename KeySelector>
std::ranges::range_value_t<R> MinBy(R&& source, KeySelector keySelector) {
  const int index = MinIndex(source, std::move(keySelector));
  return *std::ranges::next(std::ranges::begin(source), index);
}

// An element at an index drawn uniformly by the shared random source; std::out_of_range when empty.
template <std::ranges::forward_range R>
requires std::ranges::sized_range<R> std::ranges::range_value_t<R> RandomElement(R&& source) {
  const auto count = static_cast<int>(std::ranges::size(source));
  if (count == 0) throw std::out_of_range("The sequence contains no elements.");
  return *std::ranges::next(std::ranges::begin(source), platform::RandomSource::Range(0, count));
}

}  // namespace Extend
}  // namespace QFrame
