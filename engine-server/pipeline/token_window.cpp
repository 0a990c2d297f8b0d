#include "engine-server/pipeline/token_window.h"

#include <algorithm>

void TokenWindow::Insert(std::size_t i, Token token) {
    if (front_ > 0 && i < size() / 2) {
        const auto first = tokens_.begin() + static_cast<long>(front_);
        std::move(first, first + static_cast<long>(i), first - 1);
        --front_;
        (*this)[i] = token;
        return;
    }
    tokens_.insert(tokens_.begin() + static_cast<long>(front_ + i), token);
}

void TokenWindow::EraseFront(std::size_t count) {
    front_ += std::min(count, size());
    // Compacted once more have left than stay, so each token is moved a bounded number of times.
    if (front_ > size()) {
        tokens_.erase(tokens_.begin(), tokens_.begin() + static_cast<long>(front_));
        front_ = 0;
    }
}
