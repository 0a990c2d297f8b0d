// The idle tasks a program runs whenever its message loop has nothing else to
// do. The owner does not own its tasks: they add and remove themselves.
#pragma once

#include <vector>

class IdleOwner {
  public:
    class Idler {
      public:
        virtual ~Idler() = default;
        // True when the task wants further idle calls soon.
        virtual bool RunIdle() = 0;
    };

    virtual ~IdleOwner() = default;

    // Every task once, in list order, even after one returned true; true when
    // any did.
    virtual bool RunIdlers();
    // At the end; a task added twice runs twice.
    virtual void AddIdler(Idler* task);
    // The first occurrence; nothing when absent.
    virtual void RemoveIdler(Idler* task);
    virtual void ClearIdlers();

  private:
    std::vector<Idler*> idlers_;
};
