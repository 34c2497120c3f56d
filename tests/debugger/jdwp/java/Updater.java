// The program the class-information updater reads while it waits at
// "@updater-wait": fields of a library class, two fields of one class, a
// chain of field types five deep, a module superclass and a subclass of a
// library class.
public class Updater extends UpdaterBase
{
    String title = "t";
    UpdaterNode first = new UpdaterNode();
    UpdaterNode second = new UpdaterNode();
    UpdaterLevel1 deep = new UpdaterLevel1();
    java.util.ArrayList<String> names = new java.util.ArrayList<>();
    UpdaterList listed = new UpdaterList();

    int sum (int a)
    {
        int local = a + 1;
        return local;
    }

    public static void main (String[] args) throws Exception
    {
        Updater updater = new Updater();
        new UpdaterLevel5();
        while (true)
            Thread.sleep (50 + updater.sum (0));   // @updater-wait
    }
}

class UpdaterBase
{
    int baseField = 3;
    void baseMethod() { }
}

class UpdaterNode { int value; }
class UpdaterLevel1 { UpdaterLevel2 next = new UpdaterLevel2(); }
class UpdaterLevel2 { UpdaterLevel3 next = new UpdaterLevel3(); }
class UpdaterLevel3 { UpdaterLevel4 next = new UpdaterLevel4(); }
class UpdaterLevel4 { UpdaterLevel5 next = new UpdaterLevel5(); }
class UpdaterLevel5 { int end; }
class UpdaterList extends java.util.ArrayList<String> { int own; }
