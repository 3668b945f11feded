/*
 * Reads the record first, so a refused one never opens a store, then sets up the store and hint
 * state before loading progress through them.
 */
#pragma once
// The shared factory of the puzzle kinds with a progress store (see Puzzle::makeStored).
#include <memory>

#include "foundation/stores/comm_datasaver.hpp"
#include "puzzle/model/hints_manager.hpp"
#include "puzzle/model/puzzle.hpp"
#include "puzzle/model/record_fields.hpp"

template <class P>
std::shared_ptr<P> Puzzle::makeStored(const char* module, const Json& record, const char* storeName) {
  // Plain new, because make_shared could not reach a private constructor that befriends Puzzle.
  std::shared_ptr<P> p(new P());
  puzzleRecord::Reader reader(record);
  if (!p->readRecord(reader)) {
    refuse(module, record, reader.error());
    return nullptr;
  }
  p->store_ = comm_datasaver::create(storeName);
  p->store_->setMinWriteInterval(kFoundWordsWriteInterval);
  p->hintsManager = ::hintsManager::create(*p);
  p->hintsManager->loadStatus();
  p->loadStatus();
  return p;
}
