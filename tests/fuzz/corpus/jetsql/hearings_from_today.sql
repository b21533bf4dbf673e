SELECT [Rociste].[ID_Rocista], [Rociste].[Datum], [Rociste].[Vreme] FROM Predmet, Rociste
WHERE [Predmet].[ID_Predmeta]=[Rociste].[ID_Predmeta] AND Rociste.[Datum]>=Date()
ORDER BY [Rociste].[Datum], [Rociste].[Vreme];