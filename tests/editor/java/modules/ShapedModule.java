package modules;

import ombrix.core.*;

//[user-imports]   Add your own imports here
import java.util.Random;
//[/user-imports]


public class ShapedModule extends OmbrixModule
//[user-inheritance]
//[/user-inheritance]
{
    // Adds the controls to the module.
    public ShapedModule( long moduleID, OmbrixObjects objects )
    {
        super( moduleID, objects );
        InitializeControls();
    }

    void InitializeControls()
    {
        knobCutoff = new OmbrixKnob( "knobCutoff", "Cutoff", this, 0.0, 1.0, 0.5 );
        inputJack = new OmbrixAudioJack( "inputJack", "In", this, Jack.JackType.JackType_AudioInput );
    }

    @Override
    public void Initialize()
    {
        //[user-Initialize]   Add your own initialization code here
        random = new Random( 7 );
        //[/user-Initialize]
    }

    @Override
    public void Destroy()
    {
        //[user-Destroy]   Add your own module-getting-deleted code here
        //[/user-Destroy]
        super.Destroy();
    }

    @Override
    public void ProcessSample()
    {
        //[user-ProcessSample]   Add your own process-sampling code here
        double level = knobCutoff.GetValue();
        lastLevel = level * random.nextDouble();
        //[/user-ProcessSample]
    }

    @Override
    public String GetTooltipText( OmbrixComponent component )
    {
        //[user-GetTooltipText]   Add your own code here
        //[/user-GetTooltipText]
        return super.GetTooltipText( component );
    }

    @Override
    public void EditComponentValue( OmbrixComponent component, double newValue, String newText )
    {
        //[user-EditComponentValue]   Add your own code here
        //[/user-EditComponentValue]
        super.EditComponentValue( component, newValue, newText );
    }

    @Override
    public void OnUndoRedo( String undoType, double newValue, Object optionalObject )
    {
        //[user-OnUndoRedo]   Add your own code here
        //[/user-OnUndoRedo]
    }

    @Override
    public byte[] GetStateInformation()
    {
        //[user-GetStateInformation]   Add your own code here
        //[/user-GetStateInformation]
        return null;
    }

    @Override
    public void SetStateInformation(byte[] stateInfo)
    {
        //[user-SetStateInformation]   Add your own code here
        //[/user-SetStateInformation]
    }

    @Override
    public byte[] GetStateInformationForVariations()
    {
        //[user-GetStateInformationForVariations]   Add your own code here
        //[/user-GetStateInformationForVariations]
        return GetStateInformation();
    }

    @Override
    public void SetStateInformationForVariations(byte[] stateInfo)
    {
        //[user-SetStateInformationForVariations]   Add your own code here
        SetStateInformation(stateInfo);
        //[/user-SetStateInformationForVariations]
    }

    //[user-code-and-variables]    Add your own variables and functions here
    private Random random;
    private double lastLevel = 0.0;
    //[/user-code-and-variables]

    // Control members.
    OmbrixKnob knobCutoff;
    OmbrixAudioJack inputJack;
}
