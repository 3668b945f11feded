/*
 * Runs a lifetime's registered enders once when it ends, and lets a registration be withdrawn
 * before that. Links and owners refer to the shared state weakly, so either may outlive it.
 */
#include "platform/core/lifetime.hpp"

#include "platform/core/guard.hpp"

namespace platform {

void detail::LifetimeState::end() {
  if (ended) return;
  // Set before the enders run, so a nested end() returns at once and onEnd() registers nothing
  // more.
  ended = true;
  // Enders may end other lifetimes or release links of this one: work on a moved-out copy.
  auto all = std::move(enders);
  enders.clear();
  for (auto it = all.rbegin(); it != all.rend(); ++it) guarded("owner end", it->second);
}

void Lifetime::end() {
  if (ended_) return;
  ended_ = true;
  if (state_) state_->end();
}

const std::shared_ptr<detail::LifetimeState>& Lifetime::state() const {
  if (!state_) {
    state_ = std::make_shared<detail::LifetimeState>();
    // A state first made after end() starts out ended, so owners made from it are not alive.
    state_->ended = ended_;
  }
  return state_;
}

void OwnerLink::release() {
  if (!id_) return;
  if (auto s = state_.lock()) s->enders.erase(id_);
  id_ = 0;
  state_.reset();
}

OwnerLink Owner::onEnd(std::function<void()> ender) const {
  auto s = state_.lock();
  if (!s || s->ended) return {};
  std::uint64_t id = s->next++;
  s->enders.emplace(id, std::move(ender));
  return OwnerLink(s, id);
}

}  // namespace platform
