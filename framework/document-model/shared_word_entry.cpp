#include "framework/document-model/shared_word_entry.h"

SharedWordEntry::Attributes& SharedWordEntry::Writable() {
    if (!attributes_)
        attributes_ = std::make_shared<Attributes>();
    else if (attributes_.use_count() > 1)
        attributes_ = std::make_shared<Attributes>(*attributes_);
    return *attributes_;
}
