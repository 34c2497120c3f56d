import java.io.BufferedReader;
import java.io.InputStreamReader;

// Defines one class twice, each time in a class loader of its own, as the
// designer does with each new build of a module: the second definition
// waits for a line on the standard input.
public class TwoLoaders
{
    static Object newest;

    static class Defining extends ClassLoader
    {
        Defining() { super (TwoLoaders.class.getClassLoader()); }

        Object make (String name) throws Exception
        {
            byte[] bytes = TwoLoaders.class.getResourceAsStream ("/" + name + ".class").readAllBytes();
            java.lang.reflect.Constructor<?> make = defineClass (name, bytes, 0, bytes.length).getDeclaredConstructor();
            // Each loader's class lives in a package of that loader's own.
            make.setAccessible (true);
            return make.newInstance();
        }
    }

    public static void main (String[] args) throws Exception
    {
        BufferedReader in = new BufferedReader (new InputStreamReader (System.in));
        Object first = new Defining().make ("Rebuilt");
        newest = first;
        System.out.println ("first build");
        in.readLine();
        newest = new Defining().make ("Rebuilt");
        System.out.println ("second build " + (first != newest));
        Thread.sleep (600000);
    }
}

class Rebuilt
{
    int value = 1;
}
