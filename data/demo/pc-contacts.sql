-- Contacts of the PC phonebook for the demo; added only while the PC phonebook is empty.
insert into TblContact (ContactLoc, ContactCardID, ContactID, ContactNo, ContactName, ContactNoType,
                        ContactCompany, ContactOffTel, ContactOffFax, ContactMobileNo, ContactHomeTel,
                        ContactEmail, ContactURL, ContactLastUpdtDate)
select * from (
    select 'PC', 'PC', 1, '+447700900321', 'Grace Hughes', 145, 'Northwind Ltd', '+441632960100', '+441632960101',
           '+447700900321', '', 'grace@example.com', 'http://www.example.com', '2026/01/05 09:00:00'
    union all
    select 'PC', 'PC', 2, '+8613912345678', '张伟', 145, '', '', '', '+8613912345678', '', '', '',
           '2026/01/05 09:01:00'
    union all
    select 'PC', 'PC', 3, '+66898765432', 'สมศรี', 145, '', '', '', '+66898765432', '', '', '', '2026/01/05 09:02:00'
    union all
    select 'PC', 'PC', 4, '+972529876543', 'דוד כהן', 145, '', '', '', '+972529876543', '', '', '',
           '2026/01/05 09:03:00'
)
where not exists (select 1 from TblContact where ContactLoc = 'PC');
