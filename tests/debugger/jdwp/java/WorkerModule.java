import java.io.BufferedReader;
import java.io.InputStreamReader;

// A module whose Initialize starts a worker thread that builds a nested class
// at once. The program runs while the debugger connects and initialises the
// module each time its standard input says "initialize": the first time brings
// the nested class in, as the test client's placeholder module does, and the
// next times build it again, as the module under test does.
public class WorkerModule
{
    int built;

    public void Initialize()
    {
        Thread worker = new Thread (() -> {
            Payload payload = new Payload (7);             // @worker-build
            built = payload.size;
            System.out.println ("payload built " + payload.size);
        }, "Payload-Worker");
        worker.start();
    }

    static class Payload
    {
        int size;

        Payload (int size)
        {
            this.size = size;                              // @payload-init
        }
    }

    public static void main (String[] args) throws Exception
    {
        BufferedReader input = new BufferedReader (new InputStreamReader (System.in));
        System.out.println ("module host ready");
        for (String line; (line = input.readLine()) != null;)
        {
            if (line.equals ("initialize"))
                new WorkerModule().Initialize();
            else if (line.equals ("quit"))
                break;
        }
    }
}
