#pragma once
// The base of every shop plugin: it passes the producer column, and only that column, through
// the producer-name table, so that the same producer reads alike whichever shop lists it.

#include "engine/uEngine.h"

namespace ortelan {

// Spellings of model producers (keys, in lower case) and their canonical names.
class TDiecastProducerTranslator : public TTranslator {
protected:
    void LoadTranslations() override;
};

class TDiecastPlugin : public TPlugin {
public:
    TTranslatorClass GetTranslatorClass(int AIndex) const override;
    // True for the index of the plugin's "ProducerName" column.
    virtual bool IsProducerColumn(int AIndex) const = 0;
};

} // namespace ortelan
