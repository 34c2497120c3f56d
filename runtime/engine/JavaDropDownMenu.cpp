/*
 * Turns an array of Java strings into a popup menu and reports which string was picked. The
 * strings are first copied out of the JVM, then parsed into a tree of shared nodes, and the tree
 * is then turned into framework menus from the leaves upwards. An entry's position in the array
 * travels through all of this as its item ID, which is how the choice finds its way back to the
 * caller.
 */
#include "runtime/engine/JavaDropDownMenu.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "runtime/engine/NativeObjectRegistry.h"

namespace
{
const juce::String separatorMarker ("{sep}");
const juce::String tickedMarker ("{ticked}");
const juce::String disabledMarker ("{disabled}");

std::shared_ptr<TSubMenuStuff> MakeSeparator()
{
    auto node = std::make_shared<TSubMenuStuff>();
    node->isSeparator = true;
    return node;
}
}

// Walks down one level per marker, creating sub-menus as needed: "{{A}}{{B}}Cut" goes from node to
// A, then to B below it, and leaves "Cut" in itemText. Text in front of a marker is dropped.
std::shared_ptr<TSubMenuStuff> ResolveDropDownSubMenu (const juce::String& text, std::shared_ptr<TSubMenuStuff> node,
                                                       juce::String& itemText, bool ticked)
{
    auto rest = text;
    for (;;)
    {
        const int open = rest.indexOf ("{{");
        const int close = open >= 0 ? rest.indexOf (open + 2, "}}") : -1;
        // An opening "{{" without its "}}" is kept as plain text, so "{{A" becomes an entry of
        // that name at the current level.
        if (open < 0 || close < 0)
        {
            // No (complete) sub-menu marker left: the rest is the entry's text.
            itemText = rest;
            return node;
        }

        const auto name = rest.substring (open + 2, close);
        rest = rest.substring (close + 2);

        std::shared_ptr<TSubMenuStuff> found;
        // Entries naming the same sub-menu at the same level share one node, even when they are
        // not adjacent; it keeps the place of its first mention.
        for (auto& child : node->children)
            if (child->isSubMenu && child->text == name)
            {
                found = child;
                break;
            }

        if (found == nullptr)
        {
            found = std::make_shared<TSubMenuStuff>();
            found->text = name;
            found->menu = std::make_unique<juce::PopupMenu>();
            found->subMenuTicked = ticked;
            found->isSubMenu = true;
            node->children.push_back (found);
        }
        else if (ticked)
        {
            // The tick is only ever set, so one ticked entry marks every sub-menu on its path and
            // later unticked entries do not undo it.
            found->subMenuTicked = true;
        }

        node = found;
    }
}

std::shared_ptr<TSubMenuStuff> BuildDropDownTree (const std::vector<std::optional<juce::String>>& texts, int selectedIndex)
{
    auto root = std::make_shared<TSubMenuStuff>();
    root->menu = std::make_unique<juce::PopupMenu>();

    for (size_t i = 0; i < texts.size(); ++i)
    {
        // A null element adds no entry but still uses up its index, so the IDs of later entries
        // keep matching the Java array.
        if (! texts[i].has_value())
            continue;
        auto text = *texts[i];

        if (text == separatorMarker)
        {
            root->children.push_back (MakeSeparator());
            continue;
        }

        bool ticked = (int) i == selectedIndex;
        // Both state markers are removed wherever they stand, before the sub-menu path is read, so
        // they never end up in a sub-menu's name and the tick is known when the path is built.
        if (text.contains (tickedMarker))
        {
            text = text.replace (tickedMarker, {});
            ticked = true;
        }

        bool enabled = true;
        if (text.contains (disabledMarker))
        {
            text = text.replace (disabledMarker, {});
            enabled = false;
        }

        auto target = root;
        if (text.contains ("{{"))
        {
            juce::String itemText;
            target = ResolveDropDownSubMenu (text, root, itemText, ticked);
            text = itemText;
        }

        // Checked again because the separator may only show once the other markers are gone:
        // "{{Sub}}{sep}" puts a separator inside Sub.
        if (text == separatorMarker)
        {
            target->children.push_back (MakeSeparator());
            continue;
        }

        auto item = std::make_shared<TSubMenuStuff>();
        item->text = text;
        item->enabled = enabled;
        item->ticked = ticked;
        // IDs start at 1 because the menu returns 0 when it is dismissed: the string at index 2
        // gets ID 3.
        item->itemID = (int) i + 1;
        target->children.push_back (item);
    }
    return root;
}

// Appends to the menus that the nodes already hold, so a second call on the same tree would double
// its entries.
void FillDropDownMenu (TSubMenuStuff& node)
{
    if (node.menu == nullptr)
        node.menu = std::make_unique<juce::PopupMenu>();

    for (auto& child : node.children)
    {
        // The child must be filled before it is attached, since addSubMenu takes the menu by value
        // and would miss entries added afterwards.
        if (! child->children.empty())
            FillDropDownMenu (*child);

        if (child->isSubMenu)
        {
            if (child->menu == nullptr)
                child->menu = std::make_unique<juce::PopupMenu>();
            node.menu->addSubMenu (child->text, *child->menu, true, nullptr, child->subMenuTicked);
        }
        else if (child->isSeparator)
        {
            node.menu->addSeparator();
        }
        else
        {
            node.menu->addItem (child->itemID, child->text, child->enabled, child->ticked);
        }
    }
}

int ShowJavaDropDownMenu (JNIEnv* env, jobjectArray items, int selectedIndex, jobject control)
{
    if (! testClientProcess || env == nullptr || items == nullptr)
        return -1;
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || ! messageManager->isThisTheMessageThread())
        return -1;

    juce::Component* component = nullptr;
    if (control != nullptr)
    {
        component = NativeObjectRegistry::FindComponent (env, control);
        JavaEngine::Log ("Show menu under object " + juce::String ((juce::int64) (juce::pointer_sized_int) component));
    }

    std::vector<std::optional<juce::String>> texts;
    const jsize count = env->GetArrayLength (items);
    for (jsize i = 0; i < count; ++i)
    {
        auto element = static_cast<jstring> (env->GetObjectArrayElement (items, i));
        // A pending exception must be cleared before further JNI calls; the element then counts as
        // null and keeps its index.
        if (env->ExceptionCheck())
        {
            env->ExceptionClear();
            element = nullptr;
        }
        if (element == nullptr)
            texts.emplace_back();
        else
            texts.emplace_back (JavaStringToString (env, element));
        // Released on each pass so that a long array does not pile up local references until the
        // native call returns.
        env->DeleteLocalRef (element);
    }

    auto position = juce::Desktop::getMousePosition();
    if (component != nullptr)
        position = component->getScreenPosition() + juce::Point<int> (component->getWidth() / 2, component->getHeight() / 2);

    auto root = BuildDropDownTree (texts, selectedIndex);
    FillDropDownMenu (*root);

    const int chosen = root->menu->showMenu (juce::PopupMenu::Options()
                                                 .withTargetScreenArea ({ position.x, position.y, 1, 1 }));
    // Undoes the offset of the IDs: 3 becomes index 2, and 0 for a dismissed menu becomes -1.
    return chosen - 1;
}
