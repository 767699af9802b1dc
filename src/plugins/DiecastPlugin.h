#pragma once
// The base of every shop plugin: it passes the producer column, and only that column, through
// the producer-name table, so that the same producer reads alike whichever shop lists it, and
// adds the further result pages a page links to through the link resolver.

#include "engine/plugin/Plugin.h"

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

protected:
    // The page that AHref, a link on one of the pages of the site at ASiteAddress, names, added
    // as a further result page (ResolveLink); a link that names none adds nothing.
    void AddLinkedPage(std::u16string_view ASiteAddress, std::u16string_view AHref);
};

} // namespace ortelan
