-- Contacts of the PC phonebook for the demo; added only while the PC phonebook is empty.
insert into TblContact (ContactLoc, ContactCardID, ContactID, ContactNo, ContactName, ContactNoType,
                        ContactCompany, ContactOffTel, ContactOffFax, ContactMobileNo, ContactHomeTel,
                        ContactEmail, ContactURL, ContactLastUpdtDate)
select * from (
    select 'PC', 'PC', 1, '+447700900456', 'Grace Hughes', 145, 'Northwind Ltd', '+441632960100', '+441632960101',
           '+447700900456', '', 'grace@example.com', 'http://www.example.com', '2026/01/05 09:00:00'
    union all
    select 'PC', 'PC', 2, '+8613800138000', '张伟', 145, '', '', '', '+8613800138000', '', '', '',
           '2026/01/05 09:01:00'
    union all
    select 'PC', 'PC', 3, '+66812345678', 'สมศรี', 145, '', '', '', '+66812345678', '', '', '', '2026/01/05 09:02:00'
    union all
    select 'PC', 'PC', 4, '+972501234567', 'דוד כהן', 145, '', '', '', '+972501234567', '', '', '',
           '2026/01/05 09:03:00'
)
where not exists (select 1 from TblContact where ContactLoc = 'PC');
