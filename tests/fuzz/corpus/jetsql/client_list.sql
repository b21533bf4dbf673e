SELECT Id_klijenta, Ime,Prezime,Naziv
FROM klijent
ORDER BY Prezime;