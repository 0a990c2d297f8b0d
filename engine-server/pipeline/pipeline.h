// The pull-model elements of a chain: the last stage asks the one before it for tokens.
#pragma once

#include "engine-server/pipeline/token.h"

class TokenTextStore;

class Producer {
  public:
    virtual ~Producer() = default;
    virtual void SetTokenIdCounter(TokenIdCounter* counter) { counter_ = counter; }
    virtual void SetTokenTextStore(TokenTextStore* store) { store_ = store; }
    // Returns an "EOF" token, again and again, when there is nothing more.
    virtual Token GetNextToken() = 0;

    TokenIdCounter* GetTokenIdCounter() const { return counter_; }
    TokenTextStore* GetTokenTextStore() const { return store_; }

  protected:
    Producer() = default;
    Producer(TokenIdCounter* counter, TokenTextStore* store) : counter_(counter), store_(store) {}
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;

    TokenIdCounter* counter_ = nullptr;
    TokenTextStore* store_ = nullptr;
};

class Consumer {
  public:
    virtual ~Consumer() = default;
    virtual Producer* GetSource() const { return source_; }
    virtual void SetSource(Producer* source) { source_ = source; }

  protected:
    Consumer() = default;
    explicit Consumer(Producer* source) : source_(source) {}
    Consumer(const Consumer&) = delete;
    Consumer& operator=(const Consumer&) = delete;

    Producer* source_ = nullptr;
};

// Reads its source and is itself the source of the next stage.
class Filter : public Consumer, public Producer {
  protected:
    Filter() = default;
    Filter(Producer* source, TokenIdCounter* counter, TokenTextStore* store)
        : Consumer(source), Producer(counter, store) {}
};

class TerminalConsumer : public Consumer {
  public:
    virtual void SetTokenTextStore(TokenTextStore* store) { store_ = store; }
    // Pulls and delivers one unit of output; false when the stream has ended.
    virtual bool ProcessNext() = 0;

  protected:
    TerminalConsumer() = default;
    TokenTextStore* store_ = nullptr;
};
