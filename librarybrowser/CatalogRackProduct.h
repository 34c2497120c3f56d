#pragma once

#include "runtime/rack/RackCatalog.h"
#include "web/catalog/CatalogProduct.h"

// The rack's view of a catalog product: what the rack reads of it to load,
// list and show a module or saved cabinet.
TRackProduct CatalogRackProduct (const CatalogProduct& product);
