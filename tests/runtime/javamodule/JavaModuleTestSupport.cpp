#include "JavaModuleTestSupport.h"
#include "runtime/controls/skins/ResourceManager.h"

namespace
{
// The resource store the modules filled goes before the program ends.
class ResourceStoreEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { ResourceManager::DeleteInstance(); }
};

[[maybe_unused]] auto* const resourceStoreEnvironment = ::testing::AddGlobalTestEnvironment (new ResourceStoreEnvironment());
}
