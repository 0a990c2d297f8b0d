#include "engine-server/frame/chain_dictionaries.h"

#include "ej-engine/dictionary/rewriting_dictionary.h"

Dictionary_EX MakeCompositeDictionary(const DictionaryList& dictionaries) {
    Dictionary_EX composite;
    composite.InitComposite(MakeRewritingDictionaries(dictionaries));
    return composite;
}
